/*
 * Keeps images in the order they were added and finds them by position or by a linear search over
 * the keys, raising a runtime error when a lookup fails.
 */
#include "ImageList.h"

#include "runtime/ErrObject.h"

namespace ui {

ImageList::ImageList(QString name, QSize imageSize)
    : m_name(std::move(name))
    , m_size(imageSize)
{
}

void ImageList::Add(const QString& key, const QIcon& image)
{
    // Empty keys are exempt from the duplicate check, so several images may go without one.
    for (const Image& i : m_images)
        if (!key.isEmpty() && i.key == key)
            rt::Raise(rt::errDuplicateKey);
    m_images.push_back({ key, image });
}

const QIcon& ImageList::Item(std::int32_t index) const
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errElementNotFound);
    return m_images[static_cast<std::size_t>(index - 1)].icon;
}

// An empty key finds the first image added without one.
const QIcon& ImageList::Item(const QString& key) const
{
    for (const Image& i : m_images)
        if (i.key == key)
            return i.icon;
    rt::Raise(rt::errElementNotFound);
}

QString ImageList::Key(std::int32_t index) const
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errElementNotFound);
    return m_images[static_cast<std::size_t>(index - 1)].key;
}

} // namespace ui
