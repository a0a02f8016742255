<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Cli</name>
    <message numerus="yes">
        <source>wendrift-cli: skipped %n entry(s) in the history that could not be read</source>
        <translation>
            <numerusform>wendrift-cli: skipped %n entry in the history that could not be read</numerusform>
            <numerusform>wendrift-cli: skipped %n entries in the history that could not be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Sent %n file(s) (%1) to %2.</source>
        <translation>
            <numerusform>Sent %n file (%1) to %2.</numerusform>
            <numerusform>Sent %n files (%1) to %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Received %n file(s) (%1) from %2.</source>
        <translation>
            <numerusform>Received %n file (%1) from %2.</numerusform>
            <numerusform>Received %n files (%1) from %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n arrived.</source>
        <translation>
            <numerusform>%1 of %n arrived.</numerusform>
            <numerusform>%1 of %n arrived.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Incoming Files (%n)</source>
        <translation>
            <numerusform>Incoming Files (%n)</numerusform>
            <numerusform>Incoming Files (%n)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>  Total: %n file(s)  ·  %1</source>
        <translation>
            <numerusform>  Total: %n file  ·  %1</numerusform>
            <numerusform>  Total: %n files  ·  %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>    … and %n more file(s)</source>
        <translation>
            <numerusform>    … and %n more file</numerusform>
            <numerusform>    … and %n more files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Sending %n file(s) (%1) to %2</source>
        <translation>
            <numerusform>Sending %n file (%1) to %2</numerusform>
            <numerusform>Sending %n files (%1) to %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeviceCheck</name>
    <message numerus="yes">
        <source>No other device was heard in %n second(s): is Wendrift open on the other device, on the same network?</source>
        <translation>
            <numerusform>No other device was heard in %n seconds: is Wendrift open on the other device, on the same network?</numerusform>
            <numerusform>No other device was heard in %n seconds: is Wendrift open on the other device, on the same network?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>no answer within %n second(s)</source>
        <translation>
            <numerusform>no answer within %n seconds</numerusform>
            <numerusform>no answer within %n seconds</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Format</name>
    <message numerus="yes">
        <source>%n item(s) could not be read</source>
        <translation>
            <numerusform>%n item could not be read</numerusform>
            <numerusform>%n items could not be read</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SendScreen</name>
    <message numerus="yes">
        <source>Send to %n devices</source>
        <translation>
            <numerusform>Send to %n devices</numerusform>
            <numerusform>Send to %n devices</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::DeviceCheckController</name>
    <message numerus="yes">
        <source>%n problem(s) found.</source>
        <translation>
            <numerusform>%n problem found.</numerusform>
            <numerusform>%n problems found.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::FileListModel</name>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>· %n selected</source>
        <translation>
            <numerusform>· %n selected</numerusform>
            <numerusform>· %n selected</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) removed</source>
        <translation>
            <numerusform>%n file removed</numerusform>
            <numerusform>%n files removed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::HomeController</name>
    <message numerus="yes">
        <source>%n shared file(s) ready — tap a device to send</source>
        <translation>
            <numerusform>%n shared file ready — tap a device to send</numerusform>
            <numerusform>%n shared files ready — tap a device to send</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s) ready — tap a device to send</source>
        <translation>
            <numerusform>%n dropped file ready — tap a device to send</numerusform>
            <numerusform>%n dropped files ready — tap a device to send</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n shared file(s)</source>
        <translation>
            <numerusform>%n shared file</numerusform>
            <numerusform>%n shared files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s)</source>
        <translation>
            <numerusform>%n dropped file</numerusform>
            <numerusform>%n dropped files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Receiving %n file(s) from %1, a trusted device</source>
        <translation>
            <numerusform>Receiving %n file from %1, a trusted device</numerusform>
            <numerusform>Receiving %n files from %1, a trusted device</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::IncomingRequestModel</name>
    <message numerus="yes">
        <source>Incoming Files (%n)</source>
        <translation>
            <numerusform>Incoming Files (%n)</numerusform>
            <numerusform>Incoming Files (%n)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)  ·  %1</source>
        <translation>
            <numerusform>%n file  ·  %1</numerusform>
            <numerusform>%n files  ·  %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::ReceiveController</name>
    <message numerus="yes">
        <source>%1 of %n files received</source>
        <translation>
            <numerusform>%1 of %n files received</numerusform>
            <numerusform>%1 of %n files received</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 / %n files</source>
        <translation>
            <numerusform>%1 / %n files</numerusform>
            <numerusform>%1 / %n files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::RequestNotifier</name>
    <message numerus="yes">
        <source>%1 wants to send %n file(s) (%2)</source>
        <translation>
            <numerusform>%1 wants to send %n file (%2)</numerusform>
            <numerusform>%1 wants to send %n files (%2)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::SendController</name>
    <message numerus="yes">
        <source>Send %n Files</source>
        <translation>
            <numerusform>Send %n Files</numerusform>
            <numerusform>Send %n Files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files selected</source>
        <translation>
            <numerusform>%n files selected</numerusform>
            <numerusform>%n files selected</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::SendTabController</name>
    <message numerus="yes">
        <source>Send to %n devices</source>
        <translation>
            <numerusform>Send to %n devices</numerusform>
            <numerusform>Send to %n devices</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>wendrift::SendTarget</name>
    <message numerus="yes">
        <source>%1 of %n files sent</source>
        <translation>
            <numerusform>%1 of %n files sent</numerusform>
            <numerusform>%1 of %n files sent</numerusform>
        </translation>
    </message>
</context>
</TS>
