import QtQuick
import QtTest
import Qt.labs.lottieqt
import Wendrift

// The Receive tab's placeholder: the picture fits the room it is given, and the dark theme
// shows it without its shadows and 2.5 times brighter than the light theme does.
Item {
    id: scene

    width: 420
    height: 820

    Component {
        id: pageComponent

        Rectangle {
            readonly property alias placeholder: placeholder

            color: Theme.background

            ReceivePlaceholder {
                id: placeholder

                anchors.fill: parent
            }
        }
    }

    TestCase {
        name: "ReceivePlaceholder"
        when: windowShown

        // Points of the picture, in the animation's own coordinates, that stay inside one flat
        // colour of the figure, or inside a shadow, all through the loop.
        readonly property point keel: Qt.point(174, 116)
        readonly property point upperWing: Qt.point(180, 77)
        readonly property point groundShadow: Qt.point(188, 196)
        readonly property point shadowStreak: Qt.point(106, 196)

        function init() {
            failOnWarning(/.*/)
        }

        function cleanup() {
            AppServices.settings.themeMode = AppSettings.Dark
            tryCompare(Theme, "darkness", 1)
        }

        function showPage(mode, width, height) {
            AppServices.settings.themeMode = mode
            tryCompare(Theme, "darkness", mode === AppSettings.Dark ? 1 : 0)
            const page = createTemporaryObject(pageComponent, scene, { width: width, height: height })
            verify(page)
            return page
        }

        function animationOf(page) {
            const animation = findChild(page, "animation")
            verify(animation)
            return animation
        }

        // The colour shown at a point of the picture.
        function colourAt(page, image, point) {
            const mapped = page.mapFromItem(animationOf(page), point.x, point.y)
            return image.pixel(Math.round(mapped.x), Math.round(mapped.y))
        }

        function channels(colour) {
            return [colour.r, colour.g, colour.b]
        }

        function near(colour, expected, tolerance) {
            const a = channels(colour)
            const b = channels(expected)
            return a.every((value, i) => Math.abs(value - b[i]) <= tolerance)
        }

        function darker(colour, than, by) {
            const a = channels(colour)
            const b = channels(than)
            return a.every((value, i) => value <= b[i] - by)
        }

        function test_shadowsOnlyInTheLightTheme_data() {
            return [{ tag: "ground shadow", point: groundShadow },
                    { tag: "shadow streak", point: shadowStreak }]
        }

        // The light theme draws the shadows on the page; after a switch to the dark theme the
        // page shows through where they were, while the figure is still drawn.
        function test_shadowsOnlyInTheLightTheme(data) {
            const page = showPage(AppSettings.Light, 420, 600)
            const lightPage = Theme.background
            tryVerify(() => darker(colourAt(page, grabImage(page), data.point), lightPage, 0.08), 15000,
                      "the shadow is drawn in the light theme")

            AppServices.settings.themeMode = AppSettings.Dark
            tryCompare(Theme, "darkness", 1)

            const darkPage = Theme.background
            tryVerify(() => {
                const image = grabImage(page)
                return !near(colourAt(page, image, keel), darkPage, 0.1)
                        && near(colourAt(page, image, data.point), darkPage, 2 / 255)
            }, 15000, "the page shows where the shadow was, beside the figure")
        }

        function test_brighterInTheDarkTheme_data() {
            return [{ tag: "keel", point: keel }, { tag: "upper wing", point: upperWing }]
        }

        // Every channel of the figure is 2.5 times as bright in the dark theme, up to full.
        function test_brighterInTheDarkTheme(data) {
            const page = showPage(AppSettings.Light, 420, 600)
            let light
            tryVerify(() => {
                light = colourAt(page, grabImage(page), data.point)
                return !near(light, Theme.background, 0.1)
            }, 15000, "the figure is drawn")
            // Some channel stays below full when brightened, so that the factor shows.
            verify(channels(light).some(value => value > 0.05 && value * 2.5 < 0.99), light)
            const expected = Qt.rgba(Math.min(1, light.r * 2.5), Math.min(1, light.g * 2.5),
                                     Math.min(1, light.b * 2.5), 1)

            AppServices.settings.themeMode = AppSettings.Dark
            tryCompare(Theme, "darkness", 1)

            // The dark theme's picture is on screen once the figure shows without its shadow.
            let image
            tryVerify(() => {
                image = grabImage(page)
                return !near(colourAt(page, image, data.point), Theme.background, 0.1)
                        && near(colourAt(page, image, groundShadow), Theme.background, 2 / 255)
            }, 15000, "the dark theme's picture is drawn")
            const dark = colourAt(page, image, data.point)
            verify(near(dark, expected, 4 / 255),
                   "light " + light + ", expected " + expected + ", dark " + dark)
        }

        function test_fitsTheRoom_data() {
            return [
                { tag: "phone-sized", width: 420, height: 700, box: 320 },
                { tag: "narrowest window", width: 360, height: 600, box: 312 },
                { tag: "wide and short", width: 1000, height: 420, box: 320 },
                { tag: "narrower still", width: 200, height: 400, box: 152 }
            ]
        }

        // The picture keeps its proportions in a box at most 320 by 229 between 24-pixel
        // margins; the title follows 8 below it and the hint 4 below that, all of it centred.
        function test_fitsTheRoom(data) {
            const page = showPage(AppSettings.Light, data.width, data.height)
            const animation = animationOf(page)
            tryCompare(animation, "status", LottieAnimation.Ready)
            const title = findChild(page, "title")
            const hint = findChild(page, "hint")
            verify(title && hint)

            const drawn = page.mapFromItem(animation, 0, 0, animation.width, animation.height)
            const boxHeight = data.box * 229 / 320
            fuzzyCompare(drawn.width, data.box, 0.5)
            fuzzyCompare(drawn.height, boxHeight, 0.5)
            fuzzyCompare(drawn.x + drawn.width / 2, data.width / 2, 1)

            const titleTop = page.mapFromItem(title, 0, 0).y
            const hintTop = page.mapFromItem(hint, 0, 0).y
            fuzzyCompare(titleTop, drawn.y + drawn.height + 8, 0.5)
            fuzzyCompare(hintTop, titleTop + title.height + 4, 0.5)
            fuzzyCompare((drawn.y + hintTop + hint.height) / 2, data.height / 2, 1)
            for (const text of [title, hint]) {
                verify(text.contentWidth <= data.width - 48 + 0.5, text.text)
                fuzzyCompare(page.mapFromItem(text, 0, 0).x + text.width / 2, data.width / 2, 1)
            }

            compare(title.text, "Waiting for files…")
            compare(title.font.pixelSize, 14)
            verify(Qt.colorEqual(title.color, Theme.light.secondary), title.color)
            compare(hint.text, "Accept a transfer request to see it here.")
            compare(hint.font.pixelSize, 12)
            verify(Qt.colorEqual(hint.color, Theme.light.muted), hint.color)
            compare(page.placeholder.Accessible.name, "Waiting for files… Accept a transfer request to see it here.")
        }
    }
}
