#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A ZIP container made in memory through libzip, for the packaged document formats (EPUB, DOCX,
// ODT). Members are written in the order they are added, each stored or compressed as asked.
class ZipPackage {
public:
    enum class Method { Stored, Deflated };

    // The member's bytes are kept until bytes() is called.
    void add(const QString &name, QByteArray content, Method method = Method::Deflated);

    // The whole archive; on a failure of the library, nothing, and error() says why.
    QByteArray bytes();
    const QString &error() const { return error_; }

private:
    struct Member {
        QByteArray name;
        QByteArray content;
        Method method;
    };
    std::vector<Member> members_;
    QString error_;
};
