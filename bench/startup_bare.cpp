// The yardstick of bench_startup: a bare Qt Widgets program that shows one empty window, says
// "shown" after its first paint and ends.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace
{

class Window : public QWidget
{
protected:
    bool event(QEvent *e) override
    {
        const bool result = QWidget::event(e);
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            std::_Exit(0); // the child's CPU time is the start-up's alone
        }
        return result;
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window window;
    window.resize(388, 405);
    window.show();
    return app.exec();
}
