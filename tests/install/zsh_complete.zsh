# Prints what zsh's completion offers for a command line, one match a line: an interactive
# zsh in a pseudo-terminal loads the completions of the folder, as from its fpath, and
# completes the line at a Tab; compadd is wrapped to print what it adds.
# Usage: zsh -f zsh_complete.zsh COMPLETION_FOLDER LINE
zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell 'stty -echo'
zpty -w shell "fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell 'PROMPT= ; unsetopt zle_bracketed_paste 2>/dev/null; zstyle ":completion:*" list-grouped false'
zpty -w shell 'compadd() {
    if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
    local -a found; builtin compadd -A found "$@"
    (( $#found )) && print -rl -- ${(U):-match}:${^found}
    builtin compadd "$@"
}'
zpty -w shell 'end-of-matches() { print -r -- ${(U):-end}-OF-MATCHES }; comppostfuncs=(end-of-matches exit)'
zpty -w shell 'bindkey "^I" complete-word'
zpty -n -w shell "$2"$'\t'
local line
while zpty -r shell line; do
    [[ $line == *END-OF-MATCHES* ]] && break
    [[ $line == *MATCH:* ]] && print -r -- ${line#*MATCH:}
done
zpty -d shell
