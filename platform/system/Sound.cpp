/*
 * Plays named sound resources through QSoundEffect, or hands the name to a process-wide player
 * when one is set. Without ORVELLA_HAVE_MULTIMEDIA and without that player, Play has no effect.
 */
#include "platform/system/Sound.h"

#include <QFile>
#include <QUrl>

#ifdef ORVELLA_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

namespace {
Sound::Player &player()
{
    static Sound::Player p;
    return p;
}
} // namespace

struct Sound::Impl {
#ifdef ORVELLA_HAVE_MULTIMEDIA
    std::unique_ptr<QSoundEffect> effect;
#endif
};

QString Sound::resourcePath(const QString &name)
{
    return QStringLiteral(":/sounds/") + name + QStringLiteral(".wav");
}

std::shared_ptr<Sound> Sound::named(const QString &name)
{
    // A slash is refused so that the name cannot lead to another folder of the resources.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !QFile::exists(resourcePath(name)))
        return nullptr;
    return std::make_shared<Sound>(name);
}

Sound::Sound(QString name) : name_(std::move(name)), impl_(std::make_unique<Impl>()) {}

Sound::~Sound() = default;

void Sound::setPlayer(Player p) { player() = std::move(p); }

void Sound::Play()
{
    if (player()) {
        // Called through a copy, so the player may replace itself with setPlayer while it runs.
        Player p = player();
        p(name_);
        return;
    }
#ifdef ORVELLA_HAVE_MULTIMEDIA
    // Made on first play: a sound that is never played needs no audio device.
    if (!impl_->effect) {
        impl_->effect = std::make_unique<QSoundEffect>();
        // QFile takes ":/sounds/Click.wav", but a URL needs the scheme: "qrc:/sounds/Click.wav".
        impl_->effect->setSource(QUrl(QStringLiteral("qrc") + resourcePath(name_)));
    }
    impl_->effect->play();
#endif
}

void Sound::Stop()
{
#ifdef ORVELLA_HAVE_MULTIMEDIA
    if (impl_->effect)
        impl_->effect->stop();
#endif
}
