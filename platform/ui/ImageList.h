#pragma once
// An image list: images of one size, found by 1-based index or by key.
#include <QIcon>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

namespace ui {

class ImageList {
public:
    ImageList(QString name, QSize imageSize);

    const QString& Name() const { return m_name; }
    QSize ImageSize() const { return m_size; }
    // Appends an image; raises error 457 for a key already in the list.
    void Add(const QString& key, const QIcon& image);
    std::int32_t Count() const { return static_cast<std::int32_t>(m_images.size()); }
    // Raise error 35601 (element not found) for an absent index or key.
    const QIcon& Item(std::int32_t index) const;
    const QIcon& Item(const QString& key) const;
    QString Key(std::int32_t index) const;

private:
    struct Image {
        QString key;
        QIcon icon;
    };
    QString m_name;
    QSize m_size;
    std::vector<Image> m_images;
};

} // namespace ui
