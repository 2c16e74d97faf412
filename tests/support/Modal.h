#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QScopeGuard>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

namespace velmora::test {

// Runs tun on the next modal window of type T as soon as it shows; a call that opens the
// window blocks until tun has closed it.
template <class T> void Sobald(QObject* besitzer, std::function<void(T*)> tun)
{
    auto* timer = new QTimer(besitzer);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, besitzer, [timer, tun] {
        auto* fenster = qobject_cast<T*>(QApplication::activeModalWidget());
        if (fenster != nullptr && fenster->isVisible()) {
            timer->stop();
            timer->deleteLater();
            tun(fenster);
        }
    });
    timer->start();
}

// As Sobald, and the dialog is closed after tun however tun ends: a failed check that returns
// early cannot leave it open and hang the test.
template <class T> void SobaldDannZu(QObject* besitzer, std::function<void(T*)> tun)
{
    Sobald<T>(besitzer, [tun](T* dialog) {
        const auto schliessen = qScopeGuard([dialog] {
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        tun(dialog);
    });
}

// A dialog that nobody answers would hold the test forever: after half a minute this closes
// every modal dialog still open and remembers that it had to.
class DialogWache
{
public:
    DialogWache()
    {
        m_Frist.setSingleShot(true);
        QObject::connect(&m_Frist, &QTimer::timeout, [this] {
            while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_Haengt = true;
                dialog->reject();
            }
        });
        m_Frist.start(30000);
    }
    DialogWache(const DialogWache&) = delete;
    DialogWache& operator=(const DialogWache&) = delete;
    bool Haengt() const { return m_Haengt; }

private:
    QTimer m_Frist;
    bool m_Haengt = false;
};

// Watches a FIFO that nobody writes, from a thread of its own: whoever opens it for reading
// is noticed and let go at once (a writer that opens and closes gives the reader an end of
// file), so that a program that opens it neither hangs nor goes unseen.
class RohrWache
{
public:
    explicit RohrWache(QByteArray pfad) : m_Pfad(std::move(pfad)), m_Faden([this] { Wache(); }) {}
    ~RohrWache()
    {
        m_Ende = true;
        m_Faden.join();
    }
    RohrWache(const RohrWache&) = delete;
    RohrWache& operator=(const RohrWache&) = delete;
    bool Geoeffnet() const { return m_Geoeffnet; }

private:
    void Wache()
    {
        while (!m_Ende) {
            // Without a reader, opening for writing without blocking fails at once.
            const int fd = ::open(m_Pfad.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_Geoeffnet = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    QByteArray m_Pfad;
    std::atomic<bool> m_Ende{false};
    std::atomic<bool> m_Geoeffnet{false};
    std::thread m_Faden;
};

} // namespace velmora::test
