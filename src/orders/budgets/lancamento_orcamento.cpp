/*
 * Posts the budget typed in a station's work tables to orcamentos1, orcamentos2 and orcamentos3,
 * and copies a stored budget back into those work tables. Posting runs as one body handed to
 * FecharNoBanco: registry check, header, product lines, stock, services, then clearing of the
 * draft. The header goes first because its number keys the rows that follow, and the product
 * insert returns the stored lines that the stock step works on. Copying goes the opposite way
 * through DuplicarNoRascunho. Both directions match columns by name and leave out of the match
 * those that a statement sets itself or must not carry over.
 */
#include "orders/budgets/lancamento_orcamento.h"

#include "orders/budgets/estoque_orcamento.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"

#include <QSet>

namespace orders::orcamentos {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// Attempt limit given both to FecharNoBanco, through `forma`, and to DuplicarNoRascunho; the
// attempts used come back in `tentativas`.
constexpr int kTentativasOrcamento = 12;

// Called just before each step of the posting body, so an exception from the hook leaves that step
// not begun. Without a hook it does nothing.
void passoOrcamento(const SessaoOrcamento& s, const char* nome)
{
    if (s.aoPasso) s.aoPasso(nome);
}

// Builds a PostgreSQL array literal to be cast to text[]. Quoting every element keeps commas,
// braces and spaces of a product name inside it: the names A,B and C become {"A,B","C"}. An empty
// list gives {}.
QString arrayOrcamento(const QStringList& l)
{
    QStringList q;
    for (const QString& s : l) {
        QString e = s;
        // Backslashes are doubled before quotes are escaped; in the other order the backslash
        // added for a quote would be doubled too, and the quote would end the element early.
        e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        q << QLatin1Char('"') + e + QLatin1Char('"');
    }
    return QLatin1Char('{') + q.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The customer, the seller, the products and the services typed, still in the registry: one deleted
// at another station while the budget was typed (none of it stood yet, so the deletion went through)
// is named, instead of the database's refusal of a row that refers to nothing.
void conferirCadastros(QSqlDatabase db, const Rascunho& t)
{
    ConferirCadastrosDoCabecalho(db, t.Nome(kCabecalho), QStringLiteral("este orçamento era digitado"),
                                 QStringLiteral("confirme o orçamento"));
    // the lines: products and services, each kind named together
    const struct {
        // Each row pairs a work table and its code column with the registry that must hold the
        // code, plus the singular and plural texts whose %1 takes the codes. Table and column
        // names cannot be bound as SQL parameters, so these constants are spliced into the query.
        std::size_t tabela;
        const char* coluna;
        const char* cadastro;
        const char* um;
        const char* varios;
    } linhas[] = {{kItens, "codigo_produto", "produtos", "O produto %1 não está mais no cadastro: foi excluído",
                   "Os produtos %1 não estão mais no cadastro: foram excluídos"},
                  {kServicos, "codigo_servico", "servicos", "O serviço %1 não está mais no cadastro: foi excluído",
                   "Os serviços %1 não estão mais no cadastro: foram excluídos"}};
    for (const auto& l : linhas) {
        // Lines without a code are skipped here, as the inserts skip them too. The grouping names
        // a code once however many lines use it.
        const auto r = sqlv::Q(db, QStringLiteral("SELECT w.%1 FROM %2 w WHERE w.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 "
                                                  "FROM %3 c WHERE c.codigo = w.%1) GROUP BY w.%1 ORDER BY w.%1")
                                       .arg(QString::fromLatin1(l.coluna), t.Nome(l.tabela), QString::fromLatin1(l.cadastro)));
        // Products come first, so missing services are reported only when every product is still
        // registered.
        if (r.vazio()) continue;
        QStringList codigos;
        for (const auto& c : r.linhas) codigos << sqlv::Txt(c[0]);
        // Counts distinct codes, not lines: one deleted product typed on three lines still gets
        // the singular text.
        const bool um = codigos.size() == 1;
        throw ERecusaDocumento(QString::fromUtf8(um ? l.um : l.varios).arg(codigos.join(QStringLiteral(", "))) +
                               QStringLiteral(" em outra estação enquanto este orçamento era digitado. Nada foi "
                                              "gravado: ") +
                               (um ? QStringLiteral("retire-o") : QStringLiteral("retire-os")) +
                               QStringLiteral(" do orçamento e confirme novamente."));
    }
}

// Step 1: the header, copied by name; its number from the sequence.
int inserirCabecalho(QSqlDatabase db, const Rascunho& t, const SessaoOrcamento& s, const ConfigOrcamento& cfg)
{
    const QString tmp = t.Nome(kCabecalho);
    const QStringList tem = sqlv::ColunasCache(db, tmp);
    // The excluded columns are either set by the INSERT below or, for `numero`, left to the
    // sequence. Letting one of the others through would list it twice, which PostgreSQL refuses.
    const QStringList cols = sqlv::Comuns(db, tmp, QStringLiteral("orcamentos1"),
                                           {QStringLiteral("numero"), QStringLiteral("emissao"), QStringLiteral("lancado"),
                                            QStringLiteral("qtd_dias_validade_precos")});
    // A validity that is null, zero or negative falls back to the configured default: with a
    // default of 10, a typed 0 is stored as 10 and a typed 5 stays 5. A work table without the
    // column takes the default.
    const QString validade = tem.contains(QStringLiteral("qtd_dias_validade_precos"))
                                 ? QStringLiteral("CASE WHEN COALESCE(qtd_dias_validade_precos, 0) < 1 THEN $2::smallint "
                                                  "ELSE qtd_dias_validade_precos END")
                                 : QStringLiteral("$2::smallint");
    // `lancado` is stored as 'S', while the item dialog's abertoNoBanco asks for 'N', so a budget
    // just posted is not open for changes there.
    const auto r = sqlv::Q(db,
                           QStringLiteral("INSERT INTO orcamentos1 (%1emissao, lancado, qtd_dias_validade_precos) SELECT "
                                          "%2$1::date, 'S', %3 FROM %4 LIMIT 1 RETURNING numero")
                               .arg(cols.isEmpty() ? QString() : sqlv::Lista(cols) + QStringLiteral(", "),
                                    cols.isEmpty() ? QString() : sqlv::Lista(cols) + QStringLiteral(", "), validade, tmp),
                           {s.hoje.toString(Qt::ISODate), QString::number(cfg.validadePadrao)});
    // An INSERT fed by an empty work table succeeds with no row, so the missing header has to be
    // detected here.
    if (r.vazio()) throw ERascunho(QStringLiteral("Orçamento sem cabeçalho: não há orçamento em digitação."));
    return sqlv::Int(r.linhas[0][0]);
}

// Step 2: the lines with a product, in key order, the length suffix on the lines sold by length.
std::vector<LinhaEstoque> inserirItens(QSqlDatabase db, const Rascunho& t, const ConfigOrcamento& cfg, int numero)
{
    const QString tmp = t.Nome(kItens);
    const QStringList tem = sqlv::ColunasCache(db, tmp);
    QStringList pks, nomes;
    if (cfg.trabalharComprimento && tem.contains(QStringLiteral("comprimento")) &&
        tem.contains(QStringLiteral("qtd_comprimento"))) {
        // Both measures must be above zero. `pks` and `nomes` are filled in step, since the insert
        // pairs them by position.
        const auto r = sqlv::Q(db,
                               QStringLiteral("SELECT pk, COALESCE(nome_produto, ''), comprimento, qtd_comprimento FROM "
                                              "%1 WHERE codigo_produto IS NOT NULL AND comprimento > 0 AND "
                                              "qtd_comprimento > 0 ORDER BY pk")
                                   .arg(tmp));
        for (const auto& l : r.linhas) {
            pks << sqlv::Txt(l[0]);
            nomes << sqlv::Txt(l[1]) + SufixoComprimento(sqlv::Dec(l[2]), sqlv::Dec(l[3]));
        }
    }
    // `baixou_estoque` is left out and not set by the insert, so a draft's value never reaches the
    // stored line. `pk` is left out as well: the stored line gets its own key.
    const QStringList cols = sqlv::Comuns(db, tmp, QStringLiteral("orcamentos2"),
                                           {QStringLiteral("pk"), QStringLiteral("numero"), QStringLiteral("codigo_produto"),
                                            QStringLiteral("nome_produto"), QStringLiteral("baixou_estoque")});
    // The left join keeps lines that have no suffixed name, and COALESCE then uses the name typed.
    // With both arrays empty, every line keeps its own name.
    const auto r = sqlv::Q(
        db,
        QStringLiteral("INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto%1) SELECT $1::integer, "
                       "w.codigo_produto, COALESCE(s.nome, w.nome_produto)%2 FROM %3 w LEFT JOIN unnest($2::integer[], "
                       "$3::text[]) AS s(pk, nome) ON s.pk = w.pk WHERE w.codigo_produto IS NOT NULL ORDER BY w.pk "
                       "RETURNING pk, codigo_produto, COALESCE(qtd, 0), COALESCE(tipo, 'P')")
            .arg(cols.isEmpty() ? QString() : QStringLiteral(", ") + sqlv::Lista(cols),
                 cols.isEmpty() ? QString() : QStringLiteral(", ") + sqlv::Lista(cols, QStringLiteral("w.")), tmp),
        {QString::number(numero), QLatin1Char('{') + pks.join(QLatin1Char(',')) + QLatin1Char('}'), arrayOrcamento(nomes)});
    std::vector<LinhaEstoque> v;
    for (const auto& l : r.linhas) v.push_back({sqlv::Int(l[0]), sqlv::Txt(l[1]).toLongLong(), sqlv::Dec(l[2]), sqlv::Txt(l[3])});
    // SQL does not promise the order of RETURNING rows, so key order is made certain here before
    // the list goes to the stock step.
    std::sort(v.begin(), v.end(), [](const LinhaEstoque& a, const LinhaEstoque& b) { return a.pk < b.pk; });
    return v;
}

// Step 4: the lines with a service.
void inserirServicos(QSqlDatabase db, const Rascunho& t, int numero)
{
    const QString tmp = t.Nome(kServicos);
    // The same list fills both the INSERT and the SELECT, which keeps the columns aligned.
    const QStringList cols = sqlv::Comuns(db, tmp, QStringLiteral("orcamentos3"),
                                           {QStringLiteral("pk"), QStringLiteral("numero"), QStringLiteral("codigo_servico")});
    sqlv::Q(db,
            QStringLiteral("INSERT INTO orcamentos3 (numero, codigo_servico%1) SELECT $1::integer, codigo_servico%1 FROM %2 "
                           "WHERE codigo_servico IS NOT NULL ORDER BY pk")
                .arg(cols.isEmpty() ? QString() : QStringLiteral(", ") + sqlv::Lista(cols), tmp),
            {QString::number(numero)});
}

}  // namespace

// Duplicar finds the suffix by its opening " - *(", so a change to that text must be made in both
// places.
QString SufixoComprimento(Decimal comprimento, Decimal pecas)
{
    return QStringLiteral(" - *(") + comprimento.toStringBR(2, true) + QLatin1Char('x') + pecas.toStringBR(2, true) +
           QStringLiteral(")*");
}

ResultadoOrcamento Lancar(QSqlDatabase db, const SessaoOrcamento& s, const ConfigOrcamento& cfg,
                          ImpressaoOrcamento* impressao, platform::Interlocutor& quem)
{
    ResultadoOrcamento res;
    FormaFechamento forma{kTentativasOrcamento, false,
                          QStringLiteral("Ocorreu um erro no momento de finalizar o orçamento.\rErro: ")};
    // The header's number comes from the sequence: only this posting wrote that row.
    forma.gravado = [&] {
        // Until a header has been inserted the number is 0 and the table is not queried.
        return res.numero > 0 && !sqlv::Q(db, QStringLiteral("SELECT 1 FROM orcamentos1 WHERE numero = $1::integer"),
                                          {QString::number(res.numero)})
                                      .vazio();
    };
    const ResultadoFechamento f = FecharNoBanco(
        db, DescritorOrcamento(), s.estacao, {s.usuario, s.idUsuario, s.formulario}, forma,
        [&](const Rascunho& t, UFuncoesProdutos::ServicoEstoque& servico) {
            passoOrcamento(s, "cabecalho");
            conferirCadastros(db, t);
            res.numero = inserirCabecalho(db, t, s, cfg);
            passoOrcamento(s, "itens");
            // These lines carry the keys of orcamentos2, not those of the work table, so the stock
            // step must come after this insert.
            const std::vector<LinhaEstoque> linhas = inserirItens(db, t, cfg, res.numero);
            passoOrcamento(s, "estoque");
            RetirarEstoque(db, servico, cfg, res.numero, s.hoje, linhas);
            passoOrcamento(s, "servicos");
            inserirServicos(db, t, res.numero);
            passoOrcamento(s, "limpeza");
            // Clearing comes last: an exception in an earlier step leaves the body before the
            // draft is touched.
            t.Limpar(db);
        },
        quem);
    res.tentativas = f.tentativas;
    if (!f.ok) {
        // The body may have set a number before the posting failed; the caller must not receive it
        // as a stored budget.
        res.numero = 0;
        res.mensagem = f.mensagem;
        return res;
    }
    res.ok = true;
    res.mensagem = QStringLiteral("Orçamento nº %1 lançado com sucesso!").arg(res.numero);
    quem.aviso(res.mensagem);
    // Reached only after a successful posting, since it needs the final number; a null `impressao`
    // skips printing.
    if (impressao) impressao->Imprimir(res.numero);
    return res;
}

bool LimparTabelasTMP(QSqlDatabase db, int estacao)
{
    // The qualifier reaches the function of the same name in the outer namespace; this one only
    // supplies the station's budget tables.
    return orders::LimparTabelasTMP(db, TabelasOrcamento(estacao));
}

ResultadoOrcamento Duplicar(QSqlDatabase db, int numero, const SessaoOrcamento& s, platform::Interlocutor& quem)
{
    const QString n = QString::number(numero);
    const Duplicacao d = DuplicarNoRascunho(
        db, [&s] { return TabelasOrcamento(s.estacao); }, numero, QStringLiteral("orcamento"),
        QStringLiteral("Orcamentos1"), kTentativasOrcamento, [&](const Rascunho& t, QString& tabela) {
            // What ties the stored budget to its own posting and sale is not copied: the draft
            // starts with number 0, today's date, not posted and unsold.
            const QSet<QString> fixas{QStringLiteral("numero"), QStringLiteral("emissao"), QStringLiteral("lancado"),
                                      QStringLiteral("venda"), QStringLiteral("numero_venda"), QStringLiteral("hora")};
            const QStringList cab = sqlv::Comuns(db, QStringLiteral("orcamentos1"), t.Nome(kCabecalho), fixas);
            // The time is written only if the work table has that column; it is the database
            // session's local time, while the date comes from `s.hoje`.
            const bool hora = sqlv::ColunasCache(db, t.Nome(kCabecalho)).contains(QStringLiteral("hora"));
            const auto h = sqlv::Q(
                db,
                QStringLiteral("INSERT INTO %1 (numero, emissao, lancado, venda, numero_venda%2%3) SELECT 0, "
                               "$2::date, 'N', 'N', NULL%4%5 FROM orcamentos1 WHERE numero = $1::integer RETURNING 1")
                    .arg(t.Nome(kCabecalho), hora ? QStringLiteral(", hora") : QString(),
                         cab.isEmpty() ? QString() : QStringLiteral(", ") + sqlv::Lista(cab),
                         hora ? QStringLiteral(", localtime") : QString(),
                         cab.isEmpty() ? QString() : QStringLiteral(", ") + sqlv::Lista(cab)),
                {n, s.hoje.toString(Qt::ISODate)});
            // Thrown before any line is copied.
            if (h.vazio()) throw ERascunho(QStringLiteral("o orçamento não foi encontrado."));
            // `tabela` moves on ahead of each copy, so it names the stored table being read.
            tabela = QStringLiteral("orcamentos2");
            // The work lines get keys of their own; the stored name loses its length suffix.
            const QStringList itens = sqlv::Comuns(
                db, QStringLiteral("orcamentos2"), t.Nome(kItens),
                {QStringLiteral("pk"), QStringLiteral("numero"), QStringLiteral("ipi"), QStringLiteral("reducao"),
                 QStringLiteral("icms_subst"), QStringLiteral("porc_subst"), QStringLiteral("nome_produto")});
            // Posting appends the length suffix again, so a name kept whole would end up with two.
            // For "TUBO - *(" the marker starts at position 5 and the first 4 characters, "TUBO",
            // are kept; a name that begins with the marker stays as it is.
            sqlv::Q(db,
                    QStringLiteral("INSERT INTO %1 (nome_produto%2) SELECT CASE WHEN COALESCE(comprimento, 0) > 0 AND "
                                   "COALESCE(qtd_comprimento, 0) > 0 AND strpos(nome_produto, ' - *(') > 1 THEN "
                                   "left(nome_produto, strpos(nome_produto, ' - *(') - 1) ELSE nome_produto END%2 "
                                   "FROM orcamentos2 WHERE numero = $1::integer ORDER BY pk")
                        .arg(t.Nome(kItens), itens.isEmpty() ? QString() : QStringLiteral(", ") + sqlv::Lista(itens)),
                    {n});
            tabela = QStringLiteral("orcamentos3");
            const QStringList serv = sqlv::Comuns(db, QStringLiteral("orcamentos3"), t.Nome(kServicos),
                                                  {QStringLiteral("pk"), QStringLiteral("numero")});
            // Unlike the two inserts above, this one has no fixed column, so an empty list would
            // be invalid SQL.
            if (!serv.isEmpty())
                sqlv::Q(db,
                        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM orcamentos3 WHERE numero = $1::integer "
                                       "ORDER BY pk")
                            .arg(t.Nome(kServicos), sqlv::Lista(serv)),
                        {n});
        },
        quem);
    ResultadoOrcamento res;
    res.ok = d.ok;
    // This is the number of the budget copied from; the copy gets its own only when Lancar posts
    // it.
    res.numero = d.ok ? numero : 0;
    res.tentativas = d.tentativas;
    res.mensagem = d.mensagem;
    return res;
}

}  // namespace orders::orcamentos
