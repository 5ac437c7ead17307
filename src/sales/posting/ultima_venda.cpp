#include "sales/posting/ultima_venda.h"

#include "platform/settings.h"
#include "sales/posting/lancamento.h"

#include <QFile>

namespace UFuncoesVendas {

QString ArquivoUltimaVenda(int estacao)
{
    return platform::dataDir() + QStringLiteral("/ultima_venda_%1.txt").arg(estacao);
}

bool AnotarUltimaVenda(const QString& arquivo, qint64 protocolo)
{
    // A plain rewrite: the note has to survive the process being killed, not the machine losing power,
    // and a sync here would slow every sale.
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray texto = QByteArray::number(protocolo) + '\n';
    return f.write(texto) == texto.size();
}

qint64 LerUltimaVenda(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    const qint64 protocolo = f.read(32).trimmed().toLongLong(&ok);
    return ok && protocolo > 0 ? protocolo : 0;
}

void LimparUltimaVenda(const QString& arquivo) { QFile::remove(arquivo); }

QString ConferirUltimaVenda(QSqlDatabase db, const QString& arquivo)
{
    const qint64 protocolo = LerUltimaVenda(arquivo);
    if (protocolo <= 0) {
        LimparUltimaVenda(arquivo);
        return QString();
    }
    const int numero = VendaDoProtocolo(db, protocolo);
    LimparUltimaVenda(arquivo);
    if (numero > 0)
        return QStringLiteral("A última venda desta estação foi lançada: venda nº %1 (protocolo %2). Não a lance de "
                              "novo.")
            .arg(numero)
            .arg(protocolo);
    return QStringLiteral("A última venda desta estação (protocolo %1) não foi lançada.").arg(protocolo);
}

}  // namespace UFuncoesVendas
