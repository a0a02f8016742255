pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Wendrift

// The last section of the settings: the logo, name and version of this build, what the
// product is, its features, and its web pages, which open in the user's browser. The name
// is in the Tab chain and says the version and what the product is, for a screen reader.
Rectangle {
    id: section

    objectName: "aboutSection"
    implicitHeight: content.implicitHeight + 2 * content.anchors.margins
    radius: Theme.radius.xl
    color: Theme.surface
    border.width: 1
    border.color: Theme.border

    // An underlined link that opens a page.
    component TextLink: Link {
        id: textLink

        implicitWidth: label.implicitWidth + 2 * Theme.spacing.xs
        implicitHeight: label.implicitHeight + 2 * Theme.spacing.xs

        AppText {
            id: label

            anchors.centerIn: parent
            text: textLink.text
            style: Theme.link
            Accessible.ignored: true

            // The underline.
            Rectangle {
                y: parent.baselineOffset + 2
                width: parent.width
                height: 1
                color: Theme.link.color
            }
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: Theme.dividerThickness
        color: Theme.border
    }

    AboutController {
        id: about
    }

    ColumnLayout {
        id: content

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spacing.xl
        spacing: Theme.spacing.mPlus

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing.xs
            implicitWidth: 80
            implicitHeight: 80

            RectangularGlow {
                anchors.fill: parent
                glowRadius: 10
                spread: 0.1
                cornerRadius: 20 + glowRadius
                color: Theme.withAlpha(Theme.orange, Theme.alpha.outline)
            }
            AppLogo {
                anchors.fill: parent
            }
        }
        AppText {
            id: productName

            objectName: "productName"
            Layout.alignment: Qt.AlignHCenter
            text: "Wendrift"
            style: Theme.productName
            activeFocusOnTab: true
            // All in the name: a screen reader does not read a text's description.
            Accessible.name: text + " " + version.text + ". " + summary.text
            Accessible.focusable: true

            FocusRing {
                shown: productName.activeFocus
            }
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: version.implicitWidth + 24
            implicitHeight: version.implicitHeight + 8
            radius: height / 2
            color: Theme.withAlpha(Theme.brand, Theme.alpha.tint)
            border.width: 1
            border.color: Theme.withAlpha(Theme.brand, Theme.alpha.outline)

            AppText {
                id: version

                objectName: "versionLabel"
                anchors.centerIn: parent
                text: about.version
                style: Theme.versionLabel
            }
        }
        Divider {}
        AppText {
            id: summary

            Layout.fillWidth: true
            text: qsTr("Fast, offline LAN file sharing for Android & Windows. No internet. No cloud. No accounts.")
            style: Theme.bodyMedium
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.6
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        CenteredFlow {
            objectName: "techPills"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight

            TechPill { label: qsTr("TCP + UDP"); iconName: "wifi"; colour: Theme.accent }
            TechPill { label: qsTr("LAN Only"); iconName: "lock_open"; colour: Theme.success }
            TechPill { label: qsTr("Zero Cache"); iconName: "bolt"; colour: Theme.orange }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: banner.implicitHeight + 24
            radius: Theme.radius.mPlus
            border.width: 1
            border.color: Theme.withAlpha(Theme.brand, 0.25)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.withAlpha(Theme.brand, Theme.alpha.subtle) }
                GradientStop { position: 1; color: Theme.withAlpha(Theme.accent, Theme.alpha.faint) }
            }

            RowLayout {
                id: banner

                anchors.fill: parent
                anchors.margins: Theme.spacing.m
                spacing: Theme.spacing.sPlus

                Icon {
                    name: "public"
                    size: 16
                    color: Theme.brand
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing.xxs
                    Accessible.role: Accessible.StaticText
                    Accessible.name: bannerTitle.text + ", " + bannerHost.text

                    AppText {
                        id: bannerTitle

                        Layout.fillWidth: true
                        text: qsTr("Download for Windows and others")
                        style: Theme.bannerTitle
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                    AppText {
                        id: bannerHost

                        Layout.fillWidth: true
                        text: about.siteLabel
                        style: Theme.bannerHost
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }
                Link {
                    id: visit

                    objectName: "visitButton"
                    implicitWidth: visitLabel.implicitWidth + 2 * Theme.spacing.mPlus
                    implicitHeight: visitLabel.implicitHeight + 2 * Theme.spacing.xsPlus
                    radius: height / 2
                    color: visit.down || visit.hovered ? Qt.darker(Theme.brand, 1.1) : Theme.brand
                    text: qsTr("Visit")
                    Accessible.description: about.siteLabel
                    onActivated: about.openWebsite()

                    AppText {
                        id: visitLabel

                        anchors.centerIn: parent
                        text: visit.text
                        style: Theme.visitLabel
                        Accessible.ignored: true
                    }
                }
            }
        }
        Divider {}
        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: Theme.spacing.xs

            TextLink {
                objectName: "websiteLink"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Website")
                onActivated: about.openWebsite()
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: "  •  "
                style: Theme.captionMuted
            }
            TextLink {
                objectName: "privacyLink"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Privacy Policy")
                onActivated: about.openPrivacyPolicy()
            }
        }
    }
}
