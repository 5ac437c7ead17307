/*
 * Stores the profile rules by building the column list, the markers and the bound values once,
 * then using them for either an UPDATE or an INSERT. Which one runs is decided inside the
 * transaction, after the table lock is held.
 */
#include "invoicing/nfe/ferramentas/regras_perfil_nfe.h"

#include "shell/funcoes_sql.h"

#include <QStringList>
#include <QVariant>

namespace nfeferramentas {

void GravarRegrasNFe(QSqlDatabase db, const nfeitens::RegrasNFe& regras)
{
    // A code of zero or below becomes a null typed as a 64-bit integer, so the column is emptied
    // instead of holding 0.
    const auto perfil = [](qint64 codigo) { return codigo > 0 ? QVariant(codigo) : QVariant(QMetaType(QMetaType::LongLong)); };
    // colunas and marcas must stay in the same order, since position i of one is paired with
    // position i of the other.
    QStringList colunas{QStringLiteral("usar_regras"), QStringLiteral("possui_ip")};
    funcoes::Parametros p{{QStringLiteral(":pUsar"), regras.usar ? QStringLiteral("S") : QStringLiteral("N")},
                          {QStringLiteral(":pPossuiIp"), perfil(regras.possuiIp)}};
    QStringList marcas{QStringLiteral(":pUsar"), QStringLiteral(":pPossuiIp")};
    for (const QString& uf : nfeitens::EstadosRegrasNFe()) {
        // TO is a reserved word in SQL, so that state's column has a longer name; the others use
        // the lower-case code, AC giving ac.
        colunas << (uf == QLatin1String("TO") ? QStringLiteral("tocantins") : uf.toLower());
        marcas << QStringLiteral(":p") + uf;
        const auto it = regras.porEstado.find(uf);
        // A state absent from porEstado is still written, as null, which clears a profile stored
        // earlier.
        p.emplace_back(marcas.back(), perfil(it == regras.porEstado.end() ? 0 : it->second));
    }
    funcoes::EmTransacao(db, [&] {
        // the table keeps one row (two first saves at once must not make two): its first, else the one made now
        funcoes::ExecuteSQL(QStringLiteral("LOCK TABLE regras_nfe IN EXCLUSIVE MODE"), {}, db);
        const QVariant pk = funcoes::ValorSQL(QStringLiteral("SELECT pk FROM regras_nfe ORDER BY pk LIMIT 1 FOR UPDATE"), {}, db);
        if (pk.isValid() && !pk.isNull()) {
            QStringList sets;
            for (int i = 0; i < colunas.size(); ++i)
                sets << colunas[i] + QStringLiteral(" = ") + marcas[i];
            // The key is added to a copy because the INSERT text has no :wPk marker.
            funcoes::Parametros comPk = p;
            comPk.emplace_back(QStringLiteral(":wPk"), pk);
            funcoes::ExecuteSQL(QStringLiteral("UPDATE regras_nfe SET ") + sets.join(QStringLiteral(", "))
                                    + QStringLiteral(" WHERE pk = :wPk"),
                                comPk, db);
        } else {
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO regras_nfe (") + colunas.join(QStringLiteral(", "))
                                    + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                p, db);
        }
    });
}

}  // namespace nfeferramentas
