#include "exchange/backup/esquema/esquema_exigido.h"

#include "schema/definicoes.h"
#include "schema/passo_renomes.h"

#include <QDir>

namespace exchange {

QList<TabelaExigida> EsquemaExigido(const QString& pasta)
{
    const esquema::Definicoes d = esquema::Definicoes::Carregar(pasta);
    QHash<QString, QStringList> antigos;  // "tabela.novo" -> old names
    const QString renomes = QDir(pasta).filePath(QStringLiteral("alteracoes/renomes.txt"));
    if (QFileInfo::exists(renomes))
        for (const esquema::RenomeColuna& r : esquema::LerRenomes(renomes))
            antigos[r.tabela.toLower() + u'.' + r.novo.toLower()] << r.antigo.toLower();
    QList<TabelaExigida> r;
    for (const esquema::TabelaDef& t : d.Tabelas()) {
        if (t.tipo != esquema::TipoTabela::Base && t.tipo != esquema::TipoTabela::Criada) continue;
        TabelaExigida e;
        e.nome = t.NomeBanco();
        e.obrigatoria = t.tipo == esquema::TipoTabela::Base;
        for (const esquema::ColunaDef& c : t.colunas) {
            if (c.adicionadaPelaMigracao()) continue;
            const QString nome = c.nome.toLower();
            e.colunas << (QStringList{nome} + antigos.value(t.nome.toLower() + u'.' + nome)).join(u'|');
        }
        r << e;
    }
    return r;
}

}  // namespace exchange
