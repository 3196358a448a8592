/*
 * Hands out network weights by name, preferring a replacement set at run time over the Qt resource
 * built into the program. Resources are read on first request and then cached, while replacements
 * live in a separate map, so resetting one uncovers the resource again. One mutex guards both
 * maps.
 */
#include "Recognition/networks/NetworkBlobs.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <map>
#include <mutex>

namespace ov::tarvix {

namespace {

struct Store {
    std::mutex mutex;
    std::map<std::string, NetworkBlob> resources; // read once each
    std::map<std::string, NetworkBlob> replaced;
};

Store& GetStore()
{
    static Store store;
    return store;
}

NetworkBlob ReadResource(const std::string& name)
{
    NetworkBlob blob;
    QFile file(QStringLiteral(":/tarvix/%1.bin").arg(QString::fromStdString(name)));
    // A missing resource gives a blob with neither values nor fault text, which tells it apart
    // from an unreadable one.
    if (!file.exists())
        return blob;
    if (!file.open(QIODevice::ReadOnly)) {
        blob.fault = "the resource cannot be opened";
        return blob;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() % 4 != 0) {
        blob.fault = "the resource's " + std::to_string(bytes.size()) + " bytes are no whole float32 values";
        return blob;
    }
    auto values = std::make_shared<std::vector<float>>(static_cast<std::size_t>(bytes.size() / 4));
    // The file holds little-endian floats, so this conversion swaps bytes on big-endian machines.
    qFromLittleEndian<float>(bytes.constData(), bytes.size() / 4, values->data());
    blob.values = std::move(values);
    return blob;
}

} // namespace

NetworkBlob GetNetworkBlob(const std::string& name)
{
    Store& store = GetStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    const auto replaced = store.replaced.find(name);
    if (replaced != store.replaced.end())
        return replaced->second;
    auto resource = store.resources.find(name);
    // Reading under the lock stops two threads from loading the same name twice. Missing and
    // faulty results are cached too, so they are not retried.
    if (resource == store.resources.end())
        resource = store.resources.emplace(name, ReadResource(name)).first;
    return resource->second;
}

void SetNetworkBlob(const std::string& name, std::vector<float> values)
{
    Store& store = GetStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    store.replaced[name] = NetworkBlob{std::make_shared<const std::vector<float>>(std::move(values)), {}};
}

void ResetNetworkBlob(const std::string& name)
{
    Store& store = GetStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    store.replaced.erase(name);
}

} // namespace ov::tarvix
