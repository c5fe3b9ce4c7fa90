#include "platform/system/Speech.h"

#ifdef ORVELLA_HAVE_TEXTTOSPEECH
#include <QTextToSpeech>
#endif

#include <QStringList>

#include <memory>

namespace Speech {
namespace {

Speaker &speaker()
{
    static Speaker s;
    return s;
}

#ifdef ORVELLA_HAVE_TEXTTOSPEECH
QStringList &queue()
{
    static QStringList texts;
    return texts;
}

// Made on first use, and only when an engine is installed: QTextToSpeech with no engine would
// only report an error state.
QTextToSpeech *engine()
{
    static std::unique_ptr<QTextToSpeech> tts;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!QTextToSpeech::availableEngines().isEmpty()) {
            tts = std::make_unique<QTextToSpeech>();
            QObject::connect(tts.get(), &QTextToSpeech::stateChanged, [](QTextToSpeech::State state) {
                if (state == QTextToSpeech::Ready && !queue().isEmpty() && tts)
                    tts->say(queue().takeFirst());
            });
        }
    }
    if (tts && tts->state() == QTextToSpeech::Error)
        return nullptr;
    return tts.get();
}
#endif

} // namespace

void setSpeaker(Speaker s) { speaker() = std::move(s); }

bool Available()
{
    if (speaker())
        return true;
#ifdef ORVELLA_HAVE_TEXTTOSPEECH
    return engine() != nullptr;
#else
    return false;
#endif
}

bool Speak(const QString &text, bool interrupt)
{
    if (speaker()) {
        Speaker s = speaker();
        return s(text, interrupt);
    }
#ifdef ORVELLA_HAVE_TEXTTOSPEECH
    QTextToSpeech *tts = engine();
    if (!tts)
        return false;
    // The engine speaks one text at a time and say() cuts the current one short, so a text that
    // is to wait its turn is queued until the engine is ready again.
    if (interrupt) {
        queue().clear();
        tts->stop();
        tts->say(text);
    } else if (tts->state() == QTextToSpeech::Speaking || !queue().isEmpty()) {
        queue().append(text);
    } else {
        tts->say(text);
    }
    return true;
#else
    Q_UNUSED(text);
    Q_UNUSED(interrupt);
    return false;
#endif
}

void Stop()
{
    if (speaker())
        return;
#ifdef ORVELLA_HAVE_TEXTTOSPEECH
    queue().clear();
    if (QTextToSpeech *tts = engine())
        tts->stop();
#endif
}

} // namespace Speech
