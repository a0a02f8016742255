import QtQuick
import Wendrift

// Lays its children out left to right, wrapping onto as many lines as the width needs,
// each line centred. Hidden children take no place. The children are fixed once made;
// their sizes may change.
Item {
    id: flow

    property real spacing: Theme.spacing.s
    property int lineCount: 0

    function layOut() {
        // A child that changes while the flow is torn down finds it already gone.
        const items = children
        if (!items)
            return
        const lines = []
        let line = []
        let lineWidth = 0
        for (let i = 0; i < items.length; ++i) {
            const child = items[i]
            if (!child.visible)
                continue
            if (line.length > 0 && lineWidth + spacing + child.width > width) {
                lines.push({ items: line, width: lineWidth })
                line = []
                lineWidth = 0
            }
            lineWidth += (line.length > 0 ? spacing : 0) + child.width
            line.push(child)
        }
        if (line.length > 0)
            lines.push({ items: line, width: lineWidth })

        let y = 0
        for (const current of lines) {
            let lineHeight = 0
            for (const item of current.items)
                lineHeight = Math.max(lineHeight, item.height)
            let x = (width - current.width) / 2
            for (const item of current.items) {
                item.x = x
                item.y = y + (lineHeight - item.height) / 2
                x += item.width + spacing
            }
            y += lineHeight + spacing
        }
        lineCount = lines.length
        implicitHeight = lines.length > 0 ? y - spacing : 0
    }

    onWidthChanged: layOut()
    onSpacingChanged: layOut()

    Component.onCompleted: {
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            child.widthChanged.connect(flow.layOut)
            child.heightChanged.connect(flow.layOut)
            child.visibleChanged.connect(flow.layOut)
        }
        layOut()
    }
}
