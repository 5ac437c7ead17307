#include "finance/fixed/geracao_fixas.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Fixas {

const QString kPerguntaTransferir =
    QStringLiteral("Deseja Realmente Tranferir as Despesas Fixas para o Contas À Pagar?");
const QString kLancado = QStringLiteral("Lançado com Sucesso!!");

std::optional<QDate> DiaNoMes(int dia, int ano, int mes)
{
    const QDate primeiro(ano, mes, 1);
    if (dia < 1 || !primeiro.isValid()) return std::nullopt;
    return QDate(ano, mes, std::min(dia, primeiro.daysInMonth()));
}

int Gerar(QSqlDatabase db, const TipoFixa& tipo, const QDate& hoje)
{
    int inseridos = 0;
    funcoes::EmTransacao(db, [&] {
        inseridos = 0;
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('geracao_fixas'), hashtext(:pTipo))"),
                          {{QStringLiteral(":pTipo"), tipo.nome}}, db);
        QSqlQuery q(db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(q, tipo.consultaAtivos, {});
        std::vector<QVariantMap> itens;
        while (q.next()) {
            QVariantMap item;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) item.insert(r.fieldName(i).toLower(), q.value(i));
            itens.push_back(std::move(item));
        }
        for (const QVariantMap& item : itens) {
            const auto venc = tipo.vencimento(item, hoje);
            if (venc && tipo.incluir(db, item, *venc, hoje)) ++inseridos;
        }
    });
    return inseridos;
}

namespace {

// "mm/yyyy" as the month's first day; nullopt when empty or not a month.
std::optional<QDate> mesAnoDespesa(const QString& texto)
{
    if (QString(texto).remove(u'/').trimmed().isEmpty()) return std::nullopt;
    const QDate d = QDate::fromString(QStringLiteral("01/") + texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QDate> vencimentoDespesa(const QVariantMap& item, const QDate& hoje)
{
    const QString nome = QStringLiteral("A despesa fixa %1 (%2)")
                             .arg(item.value(QStringLiteral("id")).toString(),
                                  item.value(QStringLiteral("nome_despesa")).toString().trimmed());
    if (item.value(QStringLiteral("anual")).toBool() && item.value(QStringLiteral("mes")).toInt() != hoje.month())
        return std::nullopt;
    if (const auto fim = mesAnoDespesa(item.value(QStringLiteral("mes_ano")).toString());
        fim && QDate(hoje.year(), hoje.month(), 1) > *fim)
        return std::nullopt;
    bool ok = false;
    const int dia = item.value(QStringLiteral("dia_vencimento")).toInt(&ok);
    const auto venc = ok ? DiaNoMes(dia, hoje.year(), hoje.month()) : std::nullopt;
    if (!venc) throw EGeracao(nome + QStringLiteral(" não tem um dia de vencimento válido."));
    return venc;
}

bool incluirDespesa(QSqlDatabase db, const QVariantMap& item, const QDate& venc, const QDate& hoje)
{
    auto v = [&item](const char* k) { return item.value(QString::fromLatin1(k)); };
    auto nulo = [](const QVariant& x) { return x.isNull() ? QVariant(QMetaType(QMetaType::Int)) : x; };
    const bool semFornecedor = v("codigo_fornecedor").isNull();
    const bool semDespesa = v("codigo_despesa").isNull();
    QSqlQuery q(db);
    funcoes::Executa(
        q,
        QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, vencimento, valor, codigo_despesa, "
                       "nome_despesa, pago, emissao, id_despesafixa, historico) SELECT :nCF, :nNF, :invE, :nva, :nCD, "
                       ":nND, 'N', :nE, :nDD, :nHistorico WHERE NOT EXISTS (SELECT 1 FROM pagar WHERE id_despesafixa = "
                       ":nDD AND vencimento = :invE) RETURNING lancamento"),
        {{QStringLiteral(":nCF"), nulo(v("codigo_fornecedor"))},
         {QStringLiteral(":nNF"), semFornecedor ? QVariant(QMetaType(QMetaType::QString)) : v("nome_fornecedor")},
         {QStringLiteral(":invE"), venc},
         {QStringLiteral(":nva"), v("valor")},
         {QStringLiteral(":nCD"), nulo(v("codigo_despesa"))},
         {QStringLiteral(":nND"), semDespesa ? QVariant(QMetaType(QMetaType::QString)) : v("nome_despesa")},
         {QStringLiteral(":nE"), hoje},
         {QStringLiteral(":nDD"), v("id")},
         {QStringLiteral(":nHistorico"), v("historico").toString().left(60)}});
    return q.next();
}

}  // namespace

const TipoFixa& DespesasFixas()
{
    static const TipoFixa t{QStringLiteral("despesasfixas"),
                            QStringLiteral("SELECT * FROM despesasfixas WHERE ativo = 'S' AND ocultar = 'N' ORDER BY id"),
                            vencimentoDespesa, incluirDespesa};
    return t;
}

}  // namespace Fixas
