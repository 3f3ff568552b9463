#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// The end of the session as the program hears it: SIGTERM when the user logs off or the
// system shuts down, SIGHUP when its terminal goes away, SIGINT for Ctrl+C. Each runs
// `onSignal` on the user-interface thread, from the event loop, instead of killing the
// program. A signal that the program inherited as ignored stays ignored, as a shell wants
// for a background job. Only one may exist at a time; its end restores the former actions.
class TerminationSignals : public QObject {
  public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

  private:
    void drain();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_;
};
