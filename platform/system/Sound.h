#pragma once

#include <QString>

#include <functional>
#include <memory>

// A sound resource of the application, by name ("Click"): the file ":/sounds/<name>.wav" of the
// Qt resources. Playing is silent when there is no such resource or no audio device.
class Sound {
public:
    // The sound of that name, or nullptr when the resources have none.
    static std::shared_ptr<Sound> named(const QString &name);
    static QString resourcePath(const QString &name);

    explicit Sound(QString name);
    ~Sound();
    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    const QString &Name() const { return name_; }
    void Play();
    void Stop();

    // Test seam: while set, Play calls it with the sound's name instead of playing.
    using Player = std::function<void(const QString &name)>;
    static void setPlayer(Player player);

private:
    struct Impl;
    QString name_;
    std::unique_ptr<Impl> impl_;
};
