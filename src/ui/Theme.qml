pragma Singleton
import QtQuick
import Wendrift

// The look of the application in one place: the brand and status colours that both themes
// share, the light and dark palettes, the text and control styles, and the colours of the
// theme in force. The stored theme mode picks the palette; a change eases over 200 ms.
QtObject {
    id: theme

    readonly property color brand: "#6C63FF"
    // The brand at alpha 0x22: navigation indicator and selection tint.
    readonly property color brandTint: "#226C63FF"
    readonly property color accent: "#00B4D8"
    readonly property color success: "#00C48C"
    readonly property color danger: "#FF5C6B"
    readonly property color warning: "#FFB547"
    // Pending transfers, in both themes.
    readonly property color neutral: "#4A4D6A"
    // Text and icons drawn on brand, accent and danger.
    readonly property color textOnBrand: "#FFFFFF"
    // Text drawn on success: white is too faint there, so a deep shade of the same green.
    readonly property color textOnSuccess: "#004A35"
    // The brand for a text button of our own on the page or on a card: a shade darker in
    // the light theme and lighter in the dark, where the brand itself reads too faintly.
    readonly property color brandTextLight: "#645BEC"
    readonly property color brandTextDark: "#766EFF"
    // Danger for an error line of our own: a shade darker in the light theme, where the
    // danger colour itself reads too faintly.
    readonly property color dangerTextLight: "#B3414B"
    // A receive that ended with some files missing (Material orange 500).
    readonly property color interrupted: "#FF9800"
    // The track of a transfer card's progress bar, in both themes.
    readonly property color progressTrack: "#2A2D45"

    // The scales the controls share: corner radii, spacing, animation durations and the
    // opacities of tints and outlines.
    readonly property RadiusScale radius: RadiusScale {}
    readonly property SpacingScale spacing: SpacingScale {}
    readonly property Durations duration: Durations {}
    readonly property Alphas alpha: Alphas {}

    readonly property ThemePalette light: ThemePalette {
        isDark: false
        background: "#F4F5FF"
        surface: "#FFFFFF"
        fieldFill: "#EEEFF8"
        border: "#DDDFF0"
        text: "#1A1B2E"
        secondary: "#5A5C75"
        muted: "#A0A3BE"
    }
    readonly property ThemePalette dark: ThemePalette {
        isDark: true
        background: "#0D0F1A"
        surface: "#161826"
        fieldFill: "#1E2136"
        border: "#2A2D45"
        text: "#E8EAFF"
        secondary: "#8B8FA8"
        muted: "#4A4D6A"
    }

    // Where the theme in force stands between light (0) and dark (1). It starts at the
    // stored mode without animating, so the first frame already has the right colours.
    property real darkness: AppServices.settings.themeMode === AppSettings.Dark ? 1 : 0
    Behavior on darkness {
        NumberAnimation { duration: theme.duration.medium }
    }

    // The theme in force: brightness and the neutral colours every screen draws with.
    readonly property bool isDark: darkness >= 0.5
    readonly property color background: blend(light.background, dark.background, darkness)
    readonly property color surface: blend(light.surface, dark.surface, darkness)
    readonly property color fieldFill: blend(light.fieldFill, dark.fieldFill, darkness)
    readonly property color border: blend(light.border, dark.border, darkness)
    readonly property color text: blend(light.text, dark.text, darkness)
    readonly property color secondary: blend(light.secondary, dark.secondary, darkness)
    readonly property color muted: blend(light.muted, dark.muted, darkness)
    readonly property color brandText: blend(brandTextLight, brandTextDark, darkness)
    readonly property color dangerText: blend(dangerTextLight, danger, darkness)

    readonly property string fontFamily: "Poppins"
    readonly property string iconFamily: "Material Icons"
    readonly property string outlinedIconFamily: "Material Icons Outlined"
    readonly property string monospaceFamily: "monospace"
    // Without the icon font a ligature would show as its name; icons are left out instead.
    readonly property bool iconsAvailable: {
        const families = Qt.fontFamilies()
        for (let i = 0; i < families.length; ++i) {
            if (families[i] === iconFamily)
                return true
        }
        return false
    }

    readonly property TextStyle headlineLarge: TextStyle {
        family: theme.fontFamily; size: 28; weight: Font.Bold; color: theme.text
    }
    readonly property TextStyle headlineMedium: TextStyle {
        family: theme.fontFamily; size: 22; weight: Font.DemiBold; color: theme.text
    }
    // The application's name in the home screen's title row.
    readonly property TextStyle appTitle: TextStyle {
        family: theme.fontFamily; size: 22; weight: Font.ExtraBold; color: theme.text
        letterSpacing: -0.5
    }
    readonly property TextStyle titleLarge: TextStyle {
        family: theme.fontFamily; size: 18; weight: Font.DemiBold; color: theme.text
    }
    readonly property TextStyle titleMedium: TextStyle {
        family: theme.fontFamily; size: 15; weight: Font.DemiBold; color: theme.text
    }
    readonly property TextStyle titleSmall: TextStyle {
        family: theme.fontFamily; size: 13; weight: Font.Medium; color: theme.secondary
    }
    readonly property TextStyle bodyLarge: TextStyle {
        family: theme.fontFamily; size: 14; color: theme.text
    }
    readonly property TextStyle bodyMedium: TextStyle {
        family: theme.fontFamily; size: 13; color: theme.secondary
    }
    readonly property TextStyle bodySmall: TextStyle {
        family: theme.fontFamily; size: 11; color: theme.muted
    }
    readonly property TextStyle labelLarge: TextStyle {
        family: theme.fontFamily; size: 13; weight: Font.DemiBold; color: theme.text
        letterSpacing: 0.3
    }

    // The accept dialog's facts: "From: " and its value.
    readonly property TextStyle infoLabel: TextStyle {
        family: theme.fontFamily; size: 13; weight: Font.Medium; color: theme.secondary
    }
    readonly property TextStyle infoValue: TextStyle {
        family: theme.fontFamily; size: 13; weight: Font.DemiBold; color: theme.text
    }
    readonly property TextStyle dialogTitle: TextStyle {
        family: theme.fontFamily; size: 18; weight: Font.Bold; color: theme.text
    }
    readonly property TextStyle dialogFileName: TextStyle {
        family: theme.fontFamily; size: 12; color: theme.text
    }
    readonly property TextStyle pillButtonLabel: TextStyle {
        family: theme.fontFamily; size: 15; weight: Font.DemiBold; color: theme.text
    }
    // The receive screen's header, its percentage and its footer.
    readonly property TextStyle headerTitle: TextStyle {
        family: theme.fontFamily; size: 15; weight: Font.Bold; color: theme.text
    }
    readonly property TextStyle caption: TextStyle {
        family: theme.fontFamily; size: 12; color: theme.secondary
    }
    readonly property TextStyle captionMuted: TextStyle {
        family: theme.fontFamily; size: 12; color: theme.muted
    }
    readonly property TextStyle bodySmallStrong: TextStyle {
        family: theme.fontFamily; size: 11; weight: Font.DemiBold; color: theme.text
    }
    // "Your code" above the device code chip.
    readonly property TextStyle codeLabel: TextStyle {
        family: theme.fontFamily; size: 10; weight: Font.Medium; color: theme.muted
    }
    // The device code chip: "#987".
    readonly property TextStyle deviceCode: TextStyle {
        family: theme.monospaceFamily; size: 14; weight: Font.ExtraBold; color: theme.brand
        letterSpacing: 0.5
    }

    // The send screen: the file zone's title, the file list's selected count and its rows.
    readonly property TextStyle zoneTitle: TextStyle {
        family: theme.fontFamily; size: 15; weight: Font.Medium; color: theme.secondary
    }
    readonly property TextStyle selectionCount: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.Medium; color: theme.brand
    }
    readonly property TextStyle fileRowName: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.Medium; color: theme.text
    }
    readonly property TextStyle fileRowNameSelected: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.DemiBold; color: theme.brand
    }

    // The Send tab: a device's name and code in its tile, the pending-files banner, the
    // placeholder's title, the troubleshooting tips and a field's error.
    readonly property TextStyle tileTitle: TextStyle {
        family: theme.fontFamily; size: 14; weight: Font.Medium; color: theme.text
    }
    readonly property TextStyle tileCode: TextStyle {
        family: theme.monospaceFamily; size: 11; weight: Font.Bold; color: theme.brand
    }
    // "Blocked" on the tile of a device whose requests are declined, and on its settings row.
    readonly property TextStyle blockedMark: TextStyle {
        family: theme.fontFamily; size: 10; weight: Font.DemiBold; color: theme.dangerText
    }
    readonly property TextStyle bannerText: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.Medium; color: theme.text
    }
    readonly property TextStyle placeholderTitle: TextStyle {
        family: theme.fontFamily; size: 14; weight: Font.DemiBold; color: theme.secondary
    }
    readonly property TextStyle tipNumber: TextStyle {
        family: theme.fontFamily; size: 11; weight: Font.Bold; color: theme.brand
    }
    readonly property TextStyle tipText: TextStyle {
        family: theme.fontFamily; size: 13; color: theme.text
    }
    readonly property TextStyle fieldError: TextStyle {
        family: theme.fontFamily; size: 12; color: theme.dangerText
    }

    // The history screen: the empty state's title, a row's peer name, the status chip's
    // label (drawn in the status colour), the "Clear all" button and its question's title.
    readonly property TextStyle emptyStateTitle: TextStyle {
        family: theme.fontFamily; size: 14; weight: Font.Medium; color: theme.secondary
    }
    readonly property TextStyle historyPeerName: TextStyle {
        family: theme.fontFamily; size: 13; weight: Font.Bold; color: theme.text
    }
    readonly property TextStyle statusChipLabel: TextStyle {
        family: theme.fontFamily; size: 10; weight: Font.DemiBold; color: theme.neutral
        letterSpacing: 0.3
    }
    readonly property TextStyle dangerTextButtonLabel: TextStyle {
        family: theme.fontFamily; size: 13; weight: Font.DemiBold; color: theme.danger
    }
    readonly property TextStyle compactDialogTitle: TextStyle {
        family: theme.fontFamily; size: 16; weight: Font.Bold; color: theme.text
    }

    // What a modal dialog lays over the screen behind it: darker in both themes.
    readonly property color scrim: "#8C000000"

    // Snack bars: the page's colours inverted, so that they stand out on every screen.
    readonly property color snackBarFill: theme.text
    readonly property TextStyle snackBarText: TextStyle {
        family: theme.fontFamily; size: 13; color: theme.background
    }
    // A snack bar on a colour of its own (success, danger): a title over a detail line.
    readonly property TextStyle snackBarTitle: TextStyle {
        family: theme.fontFamily; size: 13; weight: Font.DemiBold; color: theme.textOnBrand
    }
    readonly property TextStyle snackBarDetail: TextStyle {
        family: theme.fontFamily; size: 12; color: theme.textOnBrand
    }

    // The settings screen: section titles, the theme tiles' labels, a card's detail line,
    // the outline buttons, the device name, the name field and its hint, and an info box's
    // value.
    readonly property TextStyle sectionTitle: TextStyle {
        family: theme.fontFamily; size: 19; weight: Font.Bold; color: theme.text
    }
    readonly property TextStyle themeTileLabel: TextStyle {
        family: theme.fontFamily; size: 16; color: theme.text
    }
    readonly property TextStyle themeTileLabelSelected: TextStyle {
        family: theme.fontFamily; size: 16; weight: Font.DemiBold; color: theme.text
    }
    readonly property TextStyle cardDetail: TextStyle {
        family: theme.fontFamily; size: 13; color: theme.muted
    }
    readonly property TextStyle outlineButtonLabel: TextStyle {
        family: theme.fontFamily; size: 15; weight: Font.Medium; color: theme.secondary
    }
    readonly property TextStyle deviceNameValue: TextStyle {
        family: theme.fontFamily; size: 14; color: theme.secondary
    }
    readonly property TextStyle nameField: TextStyle {
        family: theme.fontFamily; size: 15; color: theme.text
    }
    readonly property TextStyle nameFieldHint: TextStyle {
        family: theme.fontFamily; size: 14; color: theme.muted
    }
    readonly property TextStyle infoBoxValue: TextStyle {
        family: theme.monospaceFamily; size: 14; weight: Font.DemiBold; color: theme.text
    }

    // The drop overlay. Its blue marks a drop about to land and is its own, not one of the
    // palette's colours; the rest follows the theme in force.
    readonly property color dropBlue: "#FF0078D4"
    readonly property color dropCardFillHovering: "#1A0078D4"
    readonly property color dropTint: isDark ? Qt.rgba(0, 0, 0, 0.44) : Qt.rgba(1, 1, 1, 0.60)
    readonly property color dropTintHovering: isDark ? Qt.rgba(0, 0, 0, 0.52)
                                                     : Qt.rgba(1, 1, 1, 0.68)
    readonly property color dropCardOutline: isDark ? Qt.rgba(1, 1, 1, 0.30)
                                                    : Qt.rgba(0, 0, 0, 0.18)
    readonly property color dropCardFill: isDark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(1, 1, 1, 0.80)
    readonly property color dropIcon: isDark ? Qt.rgba(1, 1, 1, 0.72) : Qt.rgba(0, 0, 0, 0.55)
    readonly property TextStyle dropTitle: TextStyle {
        family: theme.fontFamily; size: 15; weight: Font.Medium; letterSpacing: 0.1
        color: theme.isDark ? Qt.rgba(1, 1, 1, 0.90) : Qt.rgba(0, 0, 0, 0.80)
    }
    readonly property TextStyle dropTitleHovering: TextStyle {
        family: theme.fontFamily; size: 15; weight: Font.Medium; letterSpacing: 0.1
        color: theme.dropBlue
    }
    readonly property TextStyle dropCaption: TextStyle {
        family: theme.fontFamily; size: 12
        color: theme.isDark ? Qt.rgba(1, 1, 1, 0.42) : Qt.rgba(0, 0, 0, 0.42)
    }

    // Control styles.
    readonly property TextStyle titleBarTitle: TextStyle {
        family: theme.fontFamily; size: 18; weight: Font.DemiBold; color: theme.text
        letterSpacing: 0.3
    }
    readonly property int cardRadius: radius.l
    readonly property int filledButtonRadius: radius.m
    readonly property int filledButtonHorizontalPadding: spacing.xxl
    readonly property int filledButtonVerticalPadding: spacing.mPlus
    readonly property TextStyle filledButtonLabel: TextStyle {
        family: theme.fontFamily; size: 14; weight: Font.DemiBold; color: theme.textOnBrand
        letterSpacing: 0.5
    }
    readonly property TextStyle textButtonLabel: TextStyle {
        family: theme.fontFamily; size: 13; weight: Font.Medium; color: theme.brand
    }
    // A text button in a tight row: "Add More".
    readonly property TextStyle compactTextButtonLabel: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.DemiBold; color: theme.brand
    }
    readonly property int dividerThickness: 1
    readonly property color iconColor: secondary
    readonly property TextStyle navigationLabel: TextStyle {
        family: theme.fontFamily; size: 12; color: theme.secondary
    }
    readonly property int fieldRadius: radius.m
    readonly property real fieldFocusedBorderWidth: 1.5

    // The splash, in its own dark colours whatever the theme: the glow at the middle of
    // its background, the title, the tagline and the "Connecting…" line.
    readonly property color splashGlow: "#1A1830"
    readonly property TextStyle splashTitle: TextStyle {
        family: theme.fontFamily; size: 32; weight: Font.ExtraBold; color: theme.dark.text
        letterSpacing: -1
    }
    readonly property TextStyle splashTagline: TextStyle {
        family: theme.fontFamily; size: 13; color: theme.dark.secondary; letterSpacing: 0.2
    }
    readonly property TextStyle splashStatus: TextStyle {
        family: theme.fontFamily; size: 11; color: theme.withAlpha(theme.dark.secondary, 0.6)
        letterSpacing: 0.4
    }

    // The onboarding: a page's two-line title and its text, and the main button's label.
    readonly property TextStyle onboardingTitle: TextStyle {
        family: theme.fontFamily; size: 28; weight: Font.ExtraBold; color: theme.text
        letterSpacing: -0.8
    }
    readonly property TextStyle onboardingBody: TextStyle {
        family: theme.fontFamily; size: 14; color: theme.secondary
    }
    readonly property TextStyle onboardingButtonLabel: TextStyle {
        family: theme.fontFamily; size: 15; weight: Font.Bold; color: theme.textOnBrand
        letterSpacing: 0.3
    }

    // The home screen's tab switcher; the shown tab's label is drawn in the page colour.
    readonly property TextStyle tabLabel: TextStyle {
        family: theme.fontFamily; size: 14; weight: Font.DemiBold; color: theme.secondary
    }

    // The About section: the logo's colours (our own orange, also the "Zero Cache" pill),
    // the product name, the version pill, a feature pill's label (drawn in its colour), the
    // site banner and the links under it.
    readonly property color orange: "#FF8C00"
    readonly property color orangeDeep: "#F2542D"
    readonly property TextStyle productName: TextStyle {
        family: theme.fontFamily; size: 22; weight: Font.ExtraBold; color: theme.text
        letterSpacing: 0.3
    }
    readonly property TextStyle versionLabel: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.DemiBold; color: theme.brand
        letterSpacing: 0.5
    }
    readonly property TextStyle pillLabel: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.DemiBold; color: theme.brand
    }
    readonly property TextStyle bannerTitle: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.DemiBold; color: theme.brand
        letterSpacing: 0.2
    }
    readonly property TextStyle bannerHost: TextStyle {
        family: theme.fontFamily; size: 11; color: theme.withAlpha(theme.brand, 0.65)
    }
    readonly property TextStyle visitLabel: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.DemiBold; color: theme.textOnBrand
    }
    readonly property TextStyle link: TextStyle {
        family: theme.fontFamily; size: 12; weight: Font.Medium; color: theme.accent
    }

    // The colour at another opacity.
    function withAlpha(colour: color, alpha: real): color {
        return Qt.rgba(colour.r, colour.g, colour.b, alpha)
    }

    function blend(from: color, to: color, amount: real): color {
        return Qt.rgba(from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
                       from.b + (to.b - from.b) * amount, from.a + (to.a - from.a) * amount)
    }
}
