#pragma once

#include <QQmlProperty>
#include <QQuickView>

namespace wendrift {

// The one window of the desktop app: a phone-like single column, resizable, shown over the
// application's QML engine. Closing it quits the program.
class MainWindow : public QQuickView {
    Q_OBJECT
public:
    explicit MainWindow(QQmlEngine &engine);

private slots:
    void takeRootColour();

private:
    void followRootColour();

    QQmlProperty m_rootColour;
};

} // namespace wendrift
