/*
 * Holds the rules and the database writes behind the product registry: a station's options, the
 * checks before saving, new codes and references, and the saving, deletion and copying of a
 * product. The options from LerParametros decide what VerificaGravacao demands and which extra
 * steps GravarProduto takes. A save is one transaction covering the row, its stock, the audit copy
 * and, if asked, the kit prices, so a failure undoes them together. Codes and references are
 * generated inside it, under advisory locks that last until it ends. Stock is not written as an
 * ordinary column but goes through ServicoEstoque.
 */
#include "products/cadastro.h"

#include "products/grade.h"
#include "products/kits.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace cadastro {

using UFuncoesProdutos::ServicoEstoque;

namespace {

// Reads one yes/no option of a station. `padrao` answers when the column, the row or the value is
// missing; a value that is present but not S, TRUE, T or 1 (in either case, blanks trimmed) is
// false, not the default. The column name is placed in the SQL text, so pass only fixed names.
bool lerBool(QSqlDatabase db, const QString& coluna, int estacao, bool padrao)
{
    if (!funcoes::CampoExiste(QStringLiteral("parametros_produtos"), coluna, db)) return padrao;
    const QVariant v = funcoes::ValorSQL(
        QStringLiteral("SELECT %1 FROM parametros_produtos WHERE estacao = :e").arg(coluna), {{":e", estacao}}, db);
    if (!v.isValid() || v.isNull()) return padrao;
    const QString t = v.toString().trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1");
}

// Turns a Decimal into its short text before it is bound; other values pass unchanged.
QVariant valorBanco(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toShortString();
    return v;
}


// A deletion refused by the product's documents: the transaction is rolled back with its text.
struct Recusada {
    QString mensagem;
};

}  // namespace

ParametrosCadastro LerParametros(QSqlDatabase db, int estacao)
{
    ParametrosCadastro p;
    // Without the column, or with a null value, the number of decimals stays as ParametrosCadastro
    // initialises it.
    if (funcoes::CampoExiste(QStringLiteral("parametros_produtos"), QStringLiteral("casas_decimais"), db)) {
        const QVariant v = funcoes::ValorSQL(
            QStringLiteral("SELECT casas_decimais FROM parametros_produtos WHERE estacao = :e"), {{":e", estacao}}, db);
        if (v.isValid() && !v.isNull()) p.casasDecimais = v.toInt();
    }
    p.controlaArma = lerBool(db, QStringLiteral("controla_arma"), estacao, false);
    p.desabilitaExcluir = lerBool(db, QStringLiteral("desabilita_excluir"), estacao, false);
    // The spelling is the column's name as looked up: changed here, lerBool would look for another
    // column, and a missing one reads as false without any error.
    p.gerarReferencia = lerBool(db, QStringLiteral("gerar_refencia_alphanumerica"), estacao, false);
    p.validaFiscal = lerBool(db, QStringLiteral("valida_fiscal"), estacao, false);
    p.informarJustificativa = lerBool(db, QStringLiteral("informar_justificativa_produto"), estacao, false);
    p.alteraUltimaEntrada = lerBool(db, QStringLiteral("altera_ultima_entrada"), estacao, false);
    p.manterInformacoes = lerBool(db, QStringLiteral("manter_informacoes_cadastro_anterior"), estacao, false);
    p.pedirSenhaAlterar = lerBool(db, QStringLiteral("pedir_senha_para_alterar"), estacao, false);
    p.calcularMl = lerBool(db, QStringLiteral("calcular_ml"), estacao, false);
    p.pedirGerenteAlterarEstoque = lerBool(db, QStringLiteral("pedir_gerente_alterar_estoque"), estacao, false);
    return p;
}

// Two kinds of refusal are mixed here. Those put in `coletada` are returned at the end, and a
// later one replaces an earlier: a new product with neither name nor code, automatic coding off
// and a valid cost, is told about the code. The fiscal ones and the zero cost return at once and
// so win over anything collected. An existing product is checked for its cost alone.
Recusa VerificaGravacao(const DadosVerificacao& d, const ParametrosCadastro& p,
                        const std::function<bool(const QString&)>& codigoExiste)
{
    Recusa coletada;
    const QString codigo = d.codigo.trimmed();
    if (d.inclusao) {
        if (d.nome.trimmed().isEmpty())
            coletada = {QStringLiteral("Nome não foi informado, verifique!"), QStringLiteral("nome"), true, {}};
        if (codigo.isEmpty() && !d.codigoAutomatico)
            coletada = {QStringLiteral("Código não informado !"), QStringLiteral("codigo"), true, {}};
        if (p.validaFiscal) {
            if (d.un.trimmed().isEmpty())
                return {QStringLiteral("Unidade de medida  não informada!, Favor verifique"), QStringLiteral("un"), false,
                        QStringLiteral("Geral")};
            if (d.ncm.trimmed().isEmpty())
                return {QStringLiteral("Código NCM  não informado!, Favor verifique"), QStringLiteral("ncm"), false,
                        QStringLiteral("Fiscal")};
            if (d.perfilSat.trimmed().isEmpty())
                return {QStringLiteral("Perfil Fiscal  não informado!, Favor verifique"),
                        QStringLiteral("codigo_perfil_fiscal_sat"), false, QStringLiteral("Fiscal")};
        }
        // The lookup is skipped when the code equals `codProd`, and when the caller gave no
        // function; otherwise the database may be asked at each check.
        if (!codigo.isEmpty() && codigo != d.codProd.trimmed() && codigoExiste && codigoExiste(codigo))
            coletada = {QStringLiteral("Código já cadastrado!"), QStringLiteral("codigo"), true, {}};
    }
    if (d.custo.isZero())
        return {QStringLiteral("Custo do produto não pode ser 0 (Zero) !"), QStringLiteral("custo"), true,
                QStringLiteral("Geral")};
    return coletada;
}

// Ten characters is the least accepted, counted as typed, blanks included. An empty Recusa means
// accepted.
Recusa VerificaJustificativa(const QString& justificativa)
{
    if (justificativa.length() < 10)
        return {QStringLiteral("Justificativa imuito curta, impossível continuar!"), QString(), false, {}};
    return {};
}

bool CodigoExiste(QSqlDatabase db, const QString& codigo)
{
    bool ok = false;
    const qint64 c = codigo.trimmed().toLongLong(&ok);
    if (!ok) return false;  // not a number: no product has it
    // The parsed number is sent, not the typed text: " 007 " looks for 7, and the cast in the
    // statement cannot fail.
    return !pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM produtos WHERE codigo = $1::bigint"), {QString::number(c)})
                .vazio();
}

// Holds off others that ask for this same key until the transaction ends; it does not lock the
// table, so code that picks product codes without calling it is not held back.
void TravarCodigosProduto(QSqlDatabase db)
{
    pgdireto::Executa(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr.produtos.codigo'))"));
}

// Gives the lowest free code from the shop's first one on: with 101, 102 and 104 in use it gives
// 103, and an empty registry starts at 1. Candidates come from the table `numeros`, up to 99998.
qint64 GeraCodigoProduto(QSqlDatabase db)
{
    // Outside a transaction the lock would end with its own statement, and two stations could then
    // be given the same code before either saved.
    if (funcoes::ProfundidadeTransacao(db) == 0)
        throw ECadastro(QStringLiteral("O código do produto é gerado dentro da gravação."));
    TravarCodigosProduto(db);
    // the shop's numbering starts where its first code is (101, 1001…): a free number below it is
    // no gap, so the first free one from there on, and below it only when all above are taken
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("WITH inicio AS (SELECT COALESCE(MIN(codigo), 1) AS c FROM produtos WHERE codigo BETWEEN 1 AND 99998) "
                           "SELECT COALESCE((SELECT MIN(n.numero) FROM numeros AS n WHERE n.numero < 99999 AND "
                           "n.numero >= (SELECT c FROM inicio) AND NOT EXISTS (SELECT 1 FROM produtos AS p WHERE p.codigo = n.numero)), "
                           "(SELECT MIN(n.numero) FROM numeros AS n WHERE n.numero < 99999 AND NOT EXISTS "
                           "(SELECT 1 FROM produtos AS p WHERE p.codigo = n.numero)))"));
    // The statement gives a row even when nothing is free, so the null value is what tells that
    // the range is used up.
    if (r.vazio() || !r.linhas[0][0])
        throw ECadastro(QStringLiteral("Não há código de produto livre abaixo de 99999: informe o código."));
    return r.linhas[0][0]->toLongLong();
}

// Next reference in four-letter counting, the rightmost letter moving first: "ABCZ" gives "ABDA".
// An empty text counts as "AAAA", so the first reference given is "AAAB"; "B" is filled to "BAAA"
// and gives "BAAB". After "ZZZZ" there is no next, and the result is empty.
std::optional<QString> Sequencia(const QString& atual)
{
    static const QString alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString s = atual.isEmpty() ? QStringLiteral("AAAA") : atual;
    while (s.length() < 4) s += u'A';
    // Position from 1 to 26. A character outside A-Z, lower case included, counts as 26, so it
    // carries to the left like a Z.
    const auto posicao = [](QChar c) {
        const int i = alfabeto.indexOf(c);
        return i < 0 ? 26 : i + 1;
    };
    for (int i = 3; i >= 0; --i) {
        const int p = posicao(s[i]);
        if (p < 26) {
            // The position is 1-based and the alphabet 0-based, so the same number points at the
            // following letter: C is 3, and alfabeto[3] is D.
            s[i] = alfabeto[p];
            for (int j = i + 1; j < 4; ++j) s[j] = u'A';
            return s;
        }
    }
    return std::nullopt;
}

QString GeraReferencia(QSqlDatabase db)
{
    // The lock comes before the reading of the highest reference: taken after it, two stations
    // could read the same one and both be given its successor. Its key differs from the codes'
    // key, so the two do not wait for each other.
    pgdireto::Executa(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr.produtos.referencia1'))"));
    const pgdireto::Resultado r = pgdireto::Executa(db, QStringLiteral("SELECT MAX(referencia1) FROM produtos"));
    // With no product, or none with a reference, MAX is null; it becomes an empty text, which
    // Sequencia takes as the start.
    const QString atual = r.vazio() ? QString() : r.linhas[0][0].value_or(QString());
    const std::optional<QString> proxima = Sequencia(atual);
    if (!proxima)
        throw ECadastro(QStringLiteral("As referências automáticas chegaram a %1: não há uma referência seguinte. "
                                       "Desligue a geração de referência ou renomeie as referências.")
                            .arg(atual));
    return *proxima;
}

QString MotivoAlteracaoEstoque(Decimal antes, Decimal depois)
{
    return QStringLiteral("Alterado - Tinha ") + antes.toShortString(QLatin1Char(',')) + QStringLiteral(" alterou para ") +
           depois.toShortString(QLatin1Char(','));
}

// Inserts or updates one product and returns its code and any generated reference. Failures leave
// as exceptions, after the transaction is undone.
ResultadoGravacao GravarProduto(ServicoEstoque& servico, const ParametrosCadastro& p, const Gravacao& g)
{
    QSqlDatabase db = servico.Banco();
    // Column names are joined into the SQL text and cannot be bound, so each is checked before the
    // transaction starts. `codigo` and `estoque` are refused because this method sets them itself.
    for (const auto& [coluna, valor] : g.colunas) {
        const QString c = coluna.toLower();
        if (!funcoes::IdentificadorValido(coluna) || c == QLatin1String("codigo") || c == QLatin1String("estoque"))
            throw ECadastro(QStringLiteral("Coluna inválida na gravação do produto: %1").arg(coluna));
    }
    ResultadoGravacao res;
    // a new product whose commit's answer was lost on the way is looked for as it was written: saved
    // again it would stand twice, under the next code
    funcoes::Parametros escritos;
    const auto incluido = [&] {
        QString sql = QStringLiteral("SELECT 1 FROM produtos WHERE codigo = :pCOD");
        funcoes::Parametros ps{{QStringLiteral(":pCOD"), res.codigo}};
        for (const auto& [coluna, valor] : escritos) {
            const QString m = QStringLiteral(":v%1").arg(ps.size());
            // A plain "=" with a null on either side is never true, so a single empty field would
            // make a saved product look absent.
            sql += QStringLiteral(" AND %1 IS NOT DISTINCT FROM %2").arg(coluna, m);
            ps.emplace_back(m, valor);
        }
        // A code still at 0 means the body did not get as far as setting it, so there is nothing
        // to look for.
        return res.codigo != 0 && funcoes::ValorSQL(sql, ps, db).isValid();
    };
    const auto corpo = [&] {
        // Should the body run again, nothing of the earlier attempt may remain in the result or in
        // `escritos`.
        res = ResultadoGravacao{};
        escritos.clear();
        qint64 codigo = g.codigo;
        QStringList cols;
        QStringList marcas;
        funcoes::Parametros params;
        for (const auto& [coluna, valor] : g.colunas) {
            const QString m = QStringLiteral(":c%1").arg(params.size());
            cols << coluna;
            marcas << m;
            params.emplace_back(m, valorBanco(valor));
        }
        if (g.inclusao) {
            // Code 0 asks for a generated one. A given code is looked up here once more, as it may
            // have been taken since the form was checked.
            if (codigo == 0) codigo = GeraCodigoProduto(db);
            else if (CodigoExiste(db, QString::number(codigo)))
                throw ECadastro(QStringLiteral("Código já cadastrado!"));
            if (p.gerarReferencia) {
                res.referencia = GeraReferencia(db);
                cols << QStringLiteral("referencia1");
                marcas << QStringLiteral(":pREF");
                params.emplace_back(QStringLiteral(":pREF"), res.referencia);
            }
            // The row is born with stock 0, and the opening quantity is set by Definir further
            // down: with 10 units informed, the change is recorded as going from 0 to 10.
            cols << QStringLiteral("codigo") << QStringLiteral("estoque");
            marcas << QStringLiteral(":pCOD") << QStringLiteral("0");
            params.emplace_back(QStringLiteral(":pCOD"), codigo);
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (%1) VALUES (%2)").arg(cols.join(u','), marcas.join(u',')),
                                params, db);
            // The caller's columns were added first, so the leading entries of `cols` and `params`
            // are exactly theirs. Stock is left out because it changes after the insert and would
            // no longer match.
            for (int i = 0; i < int(g.colunas.size()); ++i) escritos.emplace_back(cols[i], params[i].second);
        } else if (!cols.isEmpty()) {
            QStringList sets;
            for (int i = 0; i < cols.size(); ++i) sets << cols[i] + QStringLiteral(" = ") + marcas[i];
            params.emplace_back(QStringLiteral(":wCOD"), codigo);
            QSqlQuery q(db);
            funcoes::Executa(q, QStringLiteral("UPDATE produtos SET %1 WHERE codigo = :wCOD").arg(sets.join(u',')), params);
            // No row touched means the product was deleted meanwhile; throwing keeps the stock and
            // audit steps from running for a code that is gone.
            if (q.numRowsAffected() == 0)
                throw ECadastro(QStringLiteral("O produto %1 não existe mais no cadastro.").arg(codigo));
        }
        res.codigo = codigo;
        // For a change, the starting quantity is the one the caller supplies, not one read here.
        // Both sides pass through QuantidadeEstoque before comparing, so amounts it makes equal
        // cause no stock change.
        const Decimal antes = g.inclusao ? Decimal() : g.estoqueAnterior;
        if (UFuncoesProdutos::QuantidadeEstoque(antes) != UFuncoesProdutos::QuantidadeEstoque(g.estoque)) {
            // Stays empty unless the option is on, and is passed on only when the stock changes.
            std::optional<QDate> entrada;
            if (p.alteraUltimaEntrada) entrada = QDate::currentDate();
            servico.Definir(codigo, antes, g.estoque, MotivoAlteracaoEstoque(antes, g.estoque), g.justificativa, entrada);
        }
        // Made after the row and its stock are written, within the same transaction.
        UFuncoesProdutos::CopiaAuditoria(db, servico.SessaoAtual(), codigo, g.inclusao ? QStringLiteral("I") : QStringLiteral("U"),
                                         g.inclusao ? QStringLiteral("NOVO PRODUTO") : QStringLiteral("Alteração PRODUTO"));
        if (g.atualizarKits) kits::AtualizaPrecoKits(db, servico.SessaoAtual(), codigo);
    };
    // Only an insertion needs the check by `incluido`: an update names its row by code and cannot
    // create a second product.
    if (g.inclusao)
        funcoes::EmTransacaoConferida(db, corpo, incluido);
    else
        funcoes::EmTransacao(db, corpo);
    return res;
}

// Looks for obstacles first and deletes only when there is none: grade cells, entries, sales and
// open conditionals, in that order, the first found giving the message. A conditional blocks while
// goods are still out: 5 taken, 2 returned and 1 sold leave 2, which blocks; with 3 sold nothing
// is left and it does not. Failures are reported in the result rather than thrown.
ResultadoExclusao ExcluirProduto(ServicoEstoque& servico, qint64 codigo)
{
    QSqlDatabase db = servico.Banco();
    ResultadoExclusao r;
    try {
        // its commit's answer lost, the deletion is asked for by its transaction's number, not told
        // impossible for a product that is gone
        funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
            r = ResultadoExclusao{};
            const funcoes::Parametros pc{{":wCOD", codigo}};
            const pgdireto::Valor cod = QString::number(codigo);
            const pgdireto::Resultado celulas = pgdireto::Executa(
                db, QStringLiteral("SELECT codigo_tamanho, codigo_cor FROM produto_grade WHERE codigo_produto = $1::bigint "
                                   "ORDER BY pk"),
                {cod});
            // Each size and colour cell is asked about separately, and the first one blocked ends
            // the search.
            for (const auto& l : celulas.linhas)
                if (const std::optional<QString> bloqueio = grade::BloqueioCelula(db, cod, l[0], l[1], true))
                    throw Recusada{*bloqueio};
            if (std::optional<QString> n = grade::NumerosDocumentos(
                    db, QStringLiteral("SELECT DISTINCT numero FROM entrad2 WHERE codigo_produto = $1::bigint ORDER BY numero"),
                    {cod}))
                throw Recusada{QStringLiteral("Existe entrada(s) deste produto, impossivel excluir!\rPara continuar estorne e "
                                              "exclua a entrada! Nº Entrada(s) .: ") + *n};
            if (std::optional<QString> n = grade::NumerosDocumentos(
                    db, QStringLiteral("SELECT DISTINCT numero FROM vendas2 WHERE codigo_produto = $1::bigint ORDER BY numero"),
                    {cod}))
                throw Recusada{QStringLiteral("Existe venda(s) deste produto, impossivel excluir!\rPara continuar estorne e "
                                              "exclua a venda! Nº Venda(s) .: ") + *n};
            // goods still out with a customer on an open conditional: gone from the registry, they could
            // no longer be given back nor sold from it
            if (std::optional<QString> n = grade::NumerosDocumentos(
                    db, QStringLiteral("SELECT DISTINCT c.numero FROM condicional2 c JOIN condicional1 h ON h.numero = "
                                       "c.numero WHERE c.codigo_produto = $1::bigint AND COALESCE(c.qtd, 0) - "
                                       "COALESCE(c.qtd_devolvida, 0) - COALESCE(c.qtd_vendida, 0) > 0 AND "
                                       "upper(btrim(COALESCE(h.venda, 'N'))) <> 'S' AND "
                                       "COALESCE(upper(btrim(h.lancado)), '') <> 'N' ORDER BY c.numero"),
                    {cod}))
                throw Recusada{QStringLiteral("Existe condicional(is) em aberto deste produto, impossivel excluir!\rPara "
                                              "continuar devolva ou venda o condicional! Nº Condicional(is) .: ") + *n};
            // Reached only when nothing refused. The rows that refer to the product go before the
            // product itself.
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos_estoque WHERE codigo_produto = :wCOD"), pc, db);
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produto_grade WHERE codigo_produto = :wCOD"), pc, db);
            // The audit copy must come before the DELETE below, while the product's row still
            // exists.
            UFuncoesProdutos::CopiaAuditoria(db, servico.SessaoAtual(), codigo, QStringLiteral("D"),
                                             QStringLiteral("DELETAR PRODUTO"));
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo = :wCOD"), pc, db);
            r.excluido = true;
        });
    } catch (const Recusada& e) {
        // Recusada does not derive from std::exception, so a refusal keeps its own text and does
        // not pass through the general failure message.
        r = {false, e.mensagem};
    } catch (const std::exception& e) {
        // The whole result is replaced, because `excluido` may already be true when it is the
        // commit that fails.
        r = {false, funcoes::MensagemFalhaGravacao(e, QStringLiteral("Não é Possível Excluir Este Registro !"),
                                                   {QStringLiteral("o produto era excluído"), QStringLiteral("ele foi excluído"),
                                                    QStringLiteral("a pesquisa de produtos"), QStringLiteral("excluir de novo"),
                                                    {}})};
    }
    return r;
}

// Gives the values for a new product based on an existing one, keyed by lower-case column name;
// nothing is written. An unknown code gives an empty map.
QVariantMap DuplicarProduto(QSqlDatabase db, qint64 codigo)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM produtos WHERE codigo = :wCOD"), {{":wCOD", codigo}});
    QVariantMap m;
    if (!q.next()) return m;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString nome = rec.fieldName(i).toUpper();
        // The copy must not inherit the identity or the registration date of the original.
        if (nome == QLatin1String("CODIGO") || nome == QLatin1String("DATA_CADASTRO")) continue;
        m.insert(rec.fieldName(i).toLower(), q.value(i));
    }
    // Replaces the quantity the loop copied, since the goods belong to the original. GravarProduto
    // refuses this key among its columns, so it has to be kept out of them when the copy is saved.
    m.insert(QStringLiteral("estoque"), QStringLiteral("0"));
    return m;
}

}  // namespace cadastro
