/*
 * Reads the transactions of farmacia_popular and writes single typed cells back to it.
 * GravarCampoTransacaoFP gets a column only as its position, so the SELECT in TransacoesFP and
 * kCamposTransacao have to keep the same column order. The pk read last with each transaction is
 * the key by which the other two functions find the row again. A text is checked before the
 * UPDATE, so a refusal leaves the row as it was.
 */
#include "pharmacy/farmaciapopular/transacoes_fp.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace farmacia::popular {

std::vector<TransacaoFP> TransacoesFP(QSqlDatabase db, std::optional<std::pair<QDate, QDate>> periodo)
{
    QString sql = QStringLiteral(
        "SELECT numero_cupom, autorizada, estornada, data_emissao, cpf_paciente, numero_autorizacao, pk FROM farmacia_popular ");
    funcoes::Parametros p;
    if (periodo) {
        // BETWEEN takes in both end dates; without a period, p stays empty and the whole table is
        // read.
        sql += QStringLiteral("WHERE data_emissao BETWEEN :pDe AND :pAte ");
        p = {{QStringLiteral(":pDe"), periodo->first}, {QStringLiteral(":pAte"), periodo->second}};
    }
    // The pk breaks ties, so transactions of one day keep the same order from read to read.
    sql += QStringLiteral("ORDER BY data_emissao DESC, pk DESC");
    QSqlQuery q(db);
    funcoes::Executa(q, sql, p);
    std::vector<TransacaoFP> r;
    while (q.next())
        r.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDate(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toInt()});
    return r;
}

QString CupomVinculadoFP(QSqlDatabase db, int pk)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(cupom_vinculado, '') FROM farmacia_popular WHERE pk = :pPK"),
                             {{QStringLiteral(":pPK"), pk}}, db)
        .toString();
}

namespace {

struct CampoTransacao {
    const char* coluna;
    const char* rotulo;
    enum { Inteiro, Texto, Data } tipo;
    // Counted in characters and read for Texto alone.
    int largura;
};
constexpr CampoTransacao kCamposTransacao[] = {
    {"numero_cupom", "Cupom", CampoTransacao::Inteiro, 0},
    {"autorizada", "Autorizada", CampoTransacao::Texto, 1},
    {"estornada", "Estornada", CampoTransacao::Texto, 1},
    {"data_emissao", "Emissão", CampoTransacao::Data, 0},
    {"cpf_paciente", "CPF Paciente", CampoTransacao::Texto, 14},
    {"numero_autorizacao", "Numero da Autorização", CampoTransacao::Texto, 30},
};

}  // namespace

QString GravarCampoTransacaoFP(QSqlDatabase db, int pk, int coluna, const QString& texto)
{
    if (coluna < 0 || coluna >= int(std::size(kCamposTransacao))) return QStringLiteral("Coluna inválida.");
    const CampoTransacao& c = kCamposTransacao[coluna];
    const QString t = texto.trimmed();
    // Stays an invalid QVariant for an empty text, which is bound as null.
    QVariant v;
    if (!t.isEmpty()) {
        bool ok = true;
        switch (c.tipo) {
        case CampoTransacao::Inteiro: v = t.toInt(&ok); break;
        case CampoTransacao::Data: {
            const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            ok = d.isValid();
            v = d;
            break;
        }
        case CampoTransacao::Texto:
            // "Sim" typed into Autorizada has 3 characters against a width of 1 and is refused.
            ok = t.size() <= c.largura;
            v = t;
            break;
        }
        if (!ok)
            return c.tipo == CampoTransacao::Texto
                       ? QStringLiteral("\"%1\" aceita até %2 caractere(s).").arg(QString::fromUtf8(c.rotulo)).arg(c.largura)
                       : QStringLiteral("Valor inválido para \"%1\": %2").arg(QString::fromUtf8(c.rotulo), t);
    }
    // A column name cannot be a bound value, so it comes from the fixed table; the typed text is
    // bound.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE farmacia_popular SET %1 = :pV WHERE pk = :pPK").arg(QLatin1String(c.coluna)),
                        {{QStringLiteral(":pV"), v}, {QStringLiteral(":pPK"), pk}}, db);
    return QString();
}

}  // namespace farmacia::popular
