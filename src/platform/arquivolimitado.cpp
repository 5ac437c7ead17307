#include "platform/arquivolimitado.h"

#include <algorithm>

namespace platform {

QByteArray LerLimitado(QIODevice& d, qint64 limite, const std::function<Exception(qint64 tamanho)>& recusa)
{
    if (!d.isSequential() && d.size() - d.pos() > limite) throw recusa(d.size());
    const QByteArray b = d.read(limite + 1);
    if (b.size() > limite) throw recusa(std::max<qint64>(d.isSequential() ? 0 : d.size(), b.size()));
    return b;
}

}  // namespace platform
