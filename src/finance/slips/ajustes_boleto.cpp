/*
 * Moves slip settings between database rows and AjustesBoleto, and runs the settings dialog's
 * logic without a window. One ordered column list yields the column names, the placeholders and
 * the UPDATE assignments, so ParametrosAjustes must keep its values in that same order. Mostrar
 * loads the source's row or the station's defaults, ContaEscolhida changes the account, and
 * Confirmar validates before handing the fields to the source's Gravar. A table source decides
 * between INSERT and UPDATE by asking its own Atual first.
 */
#include "finance/slips/ajustes_boleto.h"

#include "platform/exception.h"

#include <QSqlQuery>
#include <QStringList>

namespace Boletos {

namespace {

// The position in this list is the number of the placeholder: codigo_conta is :a0 and
// desconto_em_reais is :a21. A column added, removed or moved here needs the same change in the
// vals array of ParametrosAjustes, or values land in the wrong columns.
const QStringList& listaColunasAjustes()
{
    static const QStringList c = {
        QStringLiteral("codigo_conta"),          QStringLiteral("mensagem_local_pagamento"),
        QStringLiteral("especie"),               QStringLiteral("moeda"),
        QStringLiteral("aceite"),                QStringLiteral("carteira"),
        QStringLiteral("modalidade"),            QStringLiteral("valor_juros_mora"),
        QStringLiteral("valor_porc_juros_multa"), QStringLiteral("valor_porc_desconto"),
        QStringLiteral("valor_porc_abatimento"), QStringLiteral("dias_protesto"),
        QStringLiteral("dias_multa"),            QStringLiteral("dias_desconto"),
        QStringLiteral("dias_abatimento"),       QStringLiteral("mensagem"),
        QStringLiteral("instrucao1"),            QStringLiteral("instrucao2"),
        QStringLiteral("instrucao3"),            QStringLiteral("tipo_dias_protesto"),
        QStringLiteral("layout"),                QStringLiteral("desconto_em_reais")};
    return c;
}

// A column absent from the record and a null one both give `padrao`. A stored empty string is
// returned as it is and does not fall back.
QString textoDoRegistroAjustes(const QSqlRecord& r, const char* coluna, const QString& padrao)
{
    const int i = r.indexOf(QLatin1String(coluna));
    if (i < 0 || r.isNull(i)) return padrao;
    return r.value(i).toString();
}

Decimal decimalDoRegistroAjustes(const QSqlRecord& r, const char* coluna)
{
    // The value goes through its text, so a numeric read at high precision reaches Decimal without
    // passing through a double.
    const int i = r.indexOf(QLatin1String(coluna));
    return i < 0 || r.isNull(i) ? Decimal() : Decimal::fromString(r.value(i).toString());
}

int inteiroDoRegistroAjustes(const QSqlRecord& r, const char* coluna)
{
    const int i = r.indexOf(QLatin1String(coluna));
    return i < 0 || r.isNull(i) ? 0 : r.value(i).toInt();
}

bool booleanoDoRegistroAjustes(const QSqlRecord& r, const char* coluna)
{
    const int i = r.indexOf(QLatin1String(coluna));
    if (i < 0 || r.isNull(i)) return false;
    const QVariant v = r.value(i);
    // A boolean column is taken directly. Text is trimmed and lowered first, so " S " and "T"
    // count as true, and text outside the four accepted forms is false.
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed().toLower();
    return t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("s") || t == QLatin1String("1");
}

// The first row of a slip table as a record (empty when none).
std::optional<QSqlRecord> primeiraLinhaAjustes(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p)
{
    QSqlQuery q(db);
    // Set before the query runs, so that numeric columns are fetched as text rather than as
    // doubles, for decimalDoRegistroAjustes to parse.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, p);
    if (!q.next()) return std::nullopt;
    return q.record();
}

}  // namespace

const QString& ColunasAjustes()
{
    static const QString c = listaColunasAjustes().join(QStringLiteral(", "));
    return c;
}

const QString& MarcadoresAjustes()
{
    // Built once, on first use, with as many markers as there are columns, so the INSERT's two
    // lists have the same length.
    static const QString m = [] {
        QStringList l;
        for (int i = 0; i < listaColunasAjustes().size(); ++i) l << QStringLiteral(":a%1").arg(i);
        return l.join(QStringLiteral(", "));
    }();
    return m;
}

funcoes::Parametros ParametrosAjustes(const AjustesBoleto& a)
{
    // No account (0 or less) is bound as an integer null instead of a 0 code. AjustesDoRegistro
    // turns that null back into 0, so the value survives a write and a read.
    const QVariant vals[] = {a.codigoConta > 0 ? QVariant(a.codigoConta) : QVariant(QMetaType(QMetaType::Int)),
                             a.localPagamento,
                             a.especie,
                             a.moeda,
                             a.aceite,
                             a.carteira,
                             a.modalidade,
                             a.jurosMora.toString(2),
                             a.multa.toString(2),
                             a.desconto.toString(2),
                             a.abatimento.toString(2),
                             a.diasProtesto,
                             a.diasMulta,
                             a.diasDesconto,
                             a.diasAbatimento,
                             a.mensagem,
                             a.instrucao1,
                             a.instrucao2,
                             a.instrucao3,
                             QString(a.tipoDiasProtesto),
                             a.layout,
                             a.descontoEmReais};
    funcoes::Parametros p;
    // The name comes from the array index alone; nothing here checks it against the column's name.
    for (int i = 0; i < static_cast<int>(std::size(vals)); ++i) p.emplace_back(QStringLiteral(":a%1").arg(i), vals[i]);
    return p;
}

AjustesBoleto AjustesDoRegistro(const QSqlRecord& r)
{
    AjustesBoleto a;
    a.codigoConta = inteiroDoRegistroAjustes(r, "codigo_conta");
    a.localPagamento = textoDoRegistroAjustes(r, "mensagem_local_pagamento", QString());
    // The fallback is the value a fresh AjustesBoleto already holds, so a null or missing column
    // leaves that field's initial value unchanged.
    a.especie = textoDoRegistroAjustes(r, "especie", a.especie);
    a.moeda = textoDoRegistroAjustes(r, "moeda", a.moeda);
    a.aceite = textoDoRegistroAjustes(r, "aceite", a.aceite);
    a.carteira = textoDoRegistroAjustes(r, "carteira", a.carteira).trimmed();
    a.modalidade = textoDoRegistroAjustes(r, "modalidade", a.modalidade).trimmed();
    a.jurosMora = decimalDoRegistroAjustes(r, "valor_juros_mora");
    a.multa = decimalDoRegistroAjustes(r, "valor_porc_juros_multa");
    a.desconto = decimalDoRegistroAjustes(r, "valor_porc_desconto");
    a.abatimento = decimalDoRegistroAjustes(r, "valor_porc_abatimento");
    a.diasProtesto = inteiroDoRegistroAjustes(r, "dias_protesto");
    a.diasMulta = inteiroDoRegistroAjustes(r, "dias_multa");
    a.diasDesconto = inteiroDoRegistroAjustes(r, "dias_desconto");
    a.diasAbatimento = inteiroDoRegistroAjustes(r, "dias_abatimento");
    a.mensagem = textoDoRegistroAjustes(r, "mensagem", QString());
    a.instrucao1 = textoDoRegistroAjustes(r, "instrucao1", QString());
    a.instrucao2 = textoDoRegistroAjustes(r, "instrucao2", QString());
    a.instrucao3 = textoDoRegistroAjustes(r, "instrucao3", QString());
    // The day type is one upper-case character: "c" becomes 'C', while null, missing or blank text
    // becomes 'U'. The emptiness test must come before at(0), which needs a non-empty string.
    const QString tipo = textoDoRegistroAjustes(r, "tipo_dias_protesto", QStringLiteral("U")).trimmed();
    a.tipoDiasProtesto = tipo.isEmpty() ? u'U' : tipo.at(0).toUpper();
    a.layout = textoDoRegistroAjustes(r, "layout", a.layout).trimmed();
    a.descontoEmReais = booleanoDoRegistroAjustes(r, "desconto_em_reais");
    return a;
}

AjustesBoleto PadroesDaEstacao(QSqlDatabase db, int estacao)
{
    const auto r = primeiraLinhaAjustes(db, QStringLiteral("SELECT * FROM parametros_boleto WHERE estacao = :pEst"),
                                        {{QStringLiteral(":pEst"), estacao}});
    // SELECT * works here because the settings are looked up by column name; a station without a
    // row gets the initial values of AjustesBoleto.
    AjustesBoleto a = r ? AjustesDoRegistro(*r) : AjustesBoleto();
    // These three are overwritten even when the station's row has them. With the account at 0,
    // Confirmar refuses until one has been chosen.
    a.codigoConta = 0;
    a.localPagamento.clear();
    a.modalidade = QStringLiteral("01");
    return a;
}

QString LocalPagamentoDaConta(QSqlDatabase db, int conta)
{
    // A null or invalid result converts to an empty string, which ContaEscolhida treats as nothing
    // to copy.
    return funcoes::ValorSQL(QStringLiteral("SELECT mensagem_local_pagamento FROM contas WHERE codigo = :wCOD"),
                             {{QStringLiteral(":wCOD"), conta}}, db)
        .toString();
}

FonteAjustesTabela FonteAjustesTabela::TrabalhoDaVenda(QSqlDatabase db, int estacao)
{
    // The number becomes part of a table name, which cannot be a bound parameter. Station 3 works
    // on TmpBoleto_3; the sale number 0 passed below keeps the source writable.
    if (estacao <= 0) throw Exception(QStringLiteral("Estação inválida: %1").arg(estacao));
    return FonteAjustesTabela(db, QStringLiteral("TmpBoleto_") + QString::number(estacao), 0);
}

FonteAjustesTabela FonteAjustesTabela::BoletosDaVenda(QSqlDatabase db, int numeroVenda)
{
    return FonteAjustesTabela(db, QStringLiteral("boletos"), numeroVenda);
}

std::optional<AjustesBoleto> FonteAjustesTabela::Atual()
{
    std::optional<QSqlRecord> r;
    // A positive sale number selects the sale's first row not marked excluded. Otherwise the work
    // table is read, and its absence counts as having no row instead of raising an SQL error.
    if (m_numeroVenda > 0)
        r = primeiraLinhaAjustes(m_db,
                                 QStringLiteral("SELECT * FROM boletos WHERE numero_venda = :pVenda AND excluido = false "
                                                "ORDER BY lancamento LIMIT 1"),
                                 {{QStringLiteral(":pVenda"), m_numeroVenda}});
    else if (funcoes::TabelaExiste(m_tabela, m_db))
        r = primeiraLinhaAjustes(m_db, QStringLiteral("SELECT * FROM ") + m_tabela + QStringLiteral(" ORDER BY lancamento LIMIT 1"), {});
    if (!r) return std::nullopt;
    return AjustesDoRegistro(*r);
}

void FonteAjustesTabela::Gravar(const AjustesBoleto& a)
{
    if (SomenteLeitura()) throw Exception(QStringLiteral("Os boletos de uma venda lançada não podem ser alterados."));
    // Checked before Atual is consulted, because Atual gives nullopt both for a missing table and
    // for an empty one, and only the empty one can take the INSERT.
    if (!funcoes::TabelaExiste(m_tabela, m_db))
        throw Exception(QStringLiteral("A tabela de boletos da venda (%1) não existe nesta estação.").arg(m_tabela));
    QSqlQuery q(m_db);
    if (!Atual()) {
        funcoes::Executa(q, QStringLiteral("INSERT INTO ") + m_tabela + QStringLiteral(" (") + ColunasAjustes() +
                                QStringLiteral(") VALUES (") + MarcadoresAjustes() + u')',
                         ParametrosAjustes(a));
        return;
    }
    QStringList sets;
    const QStringList& cols = listaColunasAjustes();
    for (int i = 0; i < cols.size(); ++i) sets << cols[i] + QStringLiteral(" = :a%1").arg(i);
    // min(lancamento) picks the row that Atual shows through its ORDER BY and LIMIT 1. Further
    // rows of the work table keep their own settings.
    funcoes::Executa(q, QStringLiteral("UPDATE ") + m_tabela + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                            QStringLiteral(" WHERE lancamento = (SELECT min(lancamento) FROM ") + m_tabela + u')',
                     ParametrosAjustes(a));
}

// The source is held by reference, so it must outlive this object.
ConfiguracaoBoleto::ConfiguracaoBoleto(QSqlDatabase db, int estacao, FonteAjustesBoleto& fonte)
    : m_db(db), m_estacao(estacao), m_fonte(fonte)
{
}

void ConfiguracaoBoleto::Mostrar()
{
    // Replaces the whole of `ajustes`, so edits not yet confirmed are lost when this is called
    // again.
    const auto atual = m_fonte.Atual();
    ajustes = atual ? *atual : PadroesDaEstacao(m_db, m_estacao);
}

void ConfiguracaoBoleto::ContaEscolhida(int conta)
{
    // Choosing 0 clears the account but keeps the place of payment already typed, as does an
    // account without a text of its own.
    ajustes.codigoConta = conta;
    const QString local = conta > 0 ? LocalPagamentoDaConta(m_db, conta) : QString();
    if (!local.isEmpty()) ajustes.localPagamento = local;
}

QString ConfiguracaoBoleto::Confirmar()
{
    // The checks run from the cheapest to the one that queries the database, and the first that
    // fails gives the text. Errors thrown by Gravar are not turned into text; they reach the
    // caller.
    if (m_fonte.SomenteLeitura()) return QStringLiteral("Os boletos de uma venda lançada não podem ser alterados.");
    if (ajustes.codigoConta <= 0) return QStringLiteral("Selecione a conta bancária do boleto!");
    const QVariant existe = funcoes::ValorSQL(QStringLiteral("SELECT codigo FROM contas WHERE codigo = :wCOD"),
                                              {{QStringLiteral(":wCOD"), ajustes.codigoConta}}, m_db);
    // An invalid result means that no account row has this code, for instance one deleted after it
    // was chosen.
    if (!existe.isValid()) return QStringLiteral("Conta bancária %1 não encontrada!").arg(ajustes.codigoConta);
    m_fonte.Gravar(ajustes);
    return QString();
}

}  // namespace Boletos
