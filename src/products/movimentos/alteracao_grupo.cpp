/*
 * Changes many rows of produtos at once, keeps the price fields of the change area in step with
 * each other, and builds the report of promotions ending on a day. CarregarSelecao lists the
 * products, and the codes the caller keeps from that list go to AplicarAlteracoes or
 * ProrrogarPromocao, which never look at the filter again. Both lock the rows first, update only
 * the keys the lock returned and write the audit copies inside the same transaction, so change and
 * audit stand or fall together. AplicarAlteracoes builds its SET list from the options that hold a
 * value, after ValidarAlteracoes has accepted them. PrecosAlteracao touches no database: its
 * methods overwrite each other's fields, so the order in which they run decides the figures.
 */
#include "products/movimentos/alteracao_grupo.h"

#include "platform/pg/pgdireto.h"
#include "reports/paginapadrao.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace movimentos {
namespace {

const QString kDetalheAlteracaoGrupo = QStringLiteral("ALTERAÇÃO DE PRODUTOS POR GRUPO");

// An empty optional fails as zero and negatives do, so callers test for presence first when an
// unticked option must pass.
bool positivoAlteracao(const std::optional<Decimal>& d) { return d && *d > Decimal(); }

// Locks the loaded products in code order; returns the keys that still exist.
std::vector<qint64> travarAlteracao(QSqlDatabase db, const std::vector<qint64>& codigos)
{
    // The fixed order matters: two stations changing overlapping selections queue on the first
    // shared row instead of each holding a row the other waits for. A product deleted since the
    // selection was loaded does not come back and so drops out of the update and the audit.
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT codigo FROM produtos WHERE codigo = ANY($1::bigint[]) ORDER BY codigo FOR UPDATE"),
        {UFuncoesProdutos::ListaCodigos(codigos)});
    std::vector<qint64> v;
    v.reserve(r.linhas.size());
    // The dereference needs no null test, because a null codigo can never match = ANY.
    for (const auto& l : r.linhas) v.push_back(l[0]->toLongLong());
    return v;
}

}  // namespace

namespace {

Decimal r2Alteracao(Decimal d) { return d.roundABNT(2); }
Decimal cemAlteracao() { return Decimal::fromInt(100); }
// a × 100 / b − 100, 0 when b is 0.
Decimal percentualAlteracao(Decimal a, Decimal b) { return b.isZero() ? Decimal() : r2Alteracao(a * cemAlteracao() / b - cemAlteracao()); }

}  // namespace

void PrecosAlteracao::SaiuCustoOuMargem()
{
    // Without a cost there is no base for the margin, so both prices stay as the user left them.
    if (custo <= Decimal()) return;
    vista = r2Alteracao(custo + custo * ml / cemAlteracao());
    // The term price starts from the cash price already rounded to cents, so the order of these
    // two lines counts. Cost 10, margin 30 and interest 10 give cash 13.00, then term 14.30.
    prazo = r2Alteracao(vista + vista * juros / cemAlteracao());
}

void PrecosAlteracao::MudouVista()
{
    // The test is on the rounded value, so a cash price of 0.004 counts as none and clears term
    // and interest too.
    if (r2Alteracao(vista).isZero()) {
        prazo = Decimal();
        juros = Decimal();
        return;
    }
    // Only the multiplication uses the whole-number interest; the juros field keeps what was
    // typed. Cash 100 with interest 4.6 gives a term of 105.00, and interest that rounds to 0.00
    // copies the cash price.
    prazo = r2Alteracao(juros).isZero() ? r2Alteracao(vista) : r2Alteracao(vista + vista * juros.roundABNT(0) / cemAlteracao());
}

void PrecosAlteracao::SaiuVista()
{
    // Without a cost the term price is left alone as well, since the return comes before
    // MudouVista.
    if (custo <= Decimal()) return;
    MudouVista();
    // The guard above ensures a cost over zero here, so the zero branch of the percentage is not
    // taken. Cost 8 and cash 10 give 10 × 100 / 8 − 100 = 25.
    ml = percentualAlteracao(vista, custo);
}

void PrecosAlteracao::MudouJuros()
{
    // No guard on the cost is needed: percentualAlteracao answers 0 when it is zero.
    ml = r2Alteracao(vista).isZero() ? Decimal() : percentualAlteracao(vista, custo);
    // Interest is used unrounded here, so cash 100 with 4.6 shows 104.60. SaiuJuros later goes
    // through MudouVista, which rounds the interest to 5 and turns the term into 105.00.
    prazo = r2Alteracao(vista + vista * juros / cemAlteracao());
}

void PrecosAlteracao::SaiuJuros()
{
    if (vista > Decimal()) MudouVista();
}

// This is the reverse of the term calculation: cash 100 and term 110 give interest 10. With no
// cash price the division is skipped and the interest becomes 0.
void PrecosAlteracao::MudouPrazo() { juros = r2Alteracao(prazo).isZero() ? Decimal() : percentualAlteracao(prazo, vista); }

bool AlteracoesProdutos::vazio() const
{
    // Presence is tested, not content: a ticked option holding 0 or blank text counts as selected,
    // so ValidarAlteracoes can refuse it with its own message. A new option must be added here
    // too, or ticking it alone would be refused as nothing selected.
    return !un && !custo && !ml && !precoVista && !juros && !precoPrazo && !precoGelado && !marca && !grupo && !subgrupo &&
           !fornecedor && !ncm && !cest && !perfilNfe && !perfilSat && !promocao && !origem;
}

std::vector<LinhaAlteracao> CarregarSelecao(QSqlDatabase db, const FiltroAlteracao& f)
{
    // The column order is tied to the value(0) to value(9) reads below. With no filter set, the
    // query returns all active products.
    QString sql = QStringLiteral("SELECT codigo, nome, grupo, subgrupo, ncm, codigo_perfil_fiscal, classifica_origem, "
                                 "data_inicio_promocao, data_fim_promocao, preco_promocao FROM produtos WHERE ativo = true");
    funcoes::Parametros p;
    // Promotion mode replaces the other filters: group, brand and NCM are ignored when an end day
    // is given.
    if (f.fimPromocao) {
        sql += QStringLiteral(" AND data_fim_promocao = :pData");
        p.emplace_back(QStringLiteral(":pData"), *f.fimPromocao);
    } else {
        if (f.grupo) {
            sql += QStringLiteral(" AND codigo_grupo = :pgrupo");
            p.emplace_back(QStringLiteral(":pgrupo"), *f.grupo);
            // The test sits inside the group's block, so a subgroup without its group does not
            // narrow the list.
            if (f.subgrupo) {
                sql += QStringLiteral(" AND codigo_subgrupo = :psubgrupo");
                p.emplace_back(QStringLiteral(":psubgrupo"), *f.subgrupo);
            }
        }
        if (f.marca) {
            sql += QStringLiteral(" AND codigo_marca = :wMarca");
            p.emplace_back(QStringLiteral(":wMarca"), *f.marca);
        }
        // COALESCE makes a null NCM count as length 0; without it the comparison would be null and
        // those products would be missed. Only the length is looked at, so eight letters would
        // pass as valid.
        if (f.ncmInvalido) sql += QStringLiteral(" AND LENGTH(COALESCE(ncm, '')) < 8");
    }
    sql += QStringLiteral(" ORDER BY codigo");
    QSqlQuery q(db);
    // Must be set before the query runs; the rows are read once, front to back.
    q.setForwardOnly(true);
    funcoes::Executa(q, sql, p);
    std::vector<LinhaAlteracao> r;
    while (q.next()) {
        LinhaAlteracao l;
        l.codigo = q.value(0).toLongLong();
        l.nome = q.value(1).toString();
        l.grupo = q.value(2).toString();
        l.subgrupo = q.value(3).toString();
        l.ncm = q.value(4).toString();
        // A null profile stays empty instead of turning into code 0, and the promotion price below
        // is treated alike.
        if (!q.value(5).isNull()) l.perfilFiscal = q.value(5).toInt();
        l.origem = q.value(6).toString();
        l.inicioPromocao = q.value(7).toDate();
        l.fimPromocao = q.value(8).toDate();
        if (!q.value(9).isNull()) l.precoPromocao = Decimal::fromString(q.value(9).toString());
        r.push_back(l);
    }
    return r;
}

std::optional<RecusaAlteracao> ValidarAlteracoes(const AlteracoesProdutos& a)
{
    // The field name is left empty because no single field is at fault.
    if (a.vazio()) return RecusaAlteracao{QStringLiteral("Nenhum campo selecionado para alteração!"), {}};
    const auto recusa = [](const char* msg, const char* campo) {
        return RecusaAlteracao{QString::fromUtf8(msg), QString::fromLatin1(campo)};
    };
    if (a.un && a.un->trimmed().isEmpty()) return recusa("Selecione a unidade de medida para continuar!", "un");
    // Each test has the form "ticked and bad", so options left clear pass untouched. Interest has
    // no test, which lets a 0 be written.
    if (a.custo && !positivoAlteracao(a.custo)) return recusa("Informe o custo para continuar!", "custo");
    if (a.ml && !positivoAlteracao(a.ml)) return recusa("Informe a margem de lucro para continuar!", "ml");
    if (a.precoVista && !positivoAlteracao(a.precoVista)) return recusa("Informe o preço à vista para continuar!", "preco_vista");
    if (a.precoPrazo && !positivoAlteracao(a.precoPrazo)) return recusa("Informe o preço à prazo para continuar!", "preco_prazo");
    if (a.precoGelado && !positivoAlteracao(a.precoGelado))
        return recusa("Informe o preço gelado para continuar!", "preco_gelado");
    if (a.marca && *a.marca <= 0) return recusa("Selecione a marca para continuar!", "marca");
    if (a.grupo && *a.grupo <= 0) return recusa("Selecione o grupo para continuar!", "grupo");
    if (a.subgrupo && *a.subgrupo <= 0) return recusa("Selecione o subgrupo para continuar!", "subgrupo");
    if (a.fornecedor && *a.fornecedor <= 0) return recusa("Informe o fornecedor para continuar!", "codigo_fornecedor");
    // The length is measured after trimming, and AplicarAlteracoes trims again before writing, so
    // the stored text is the one tested.
    if (a.ncm && a.ncm->trimmed().size() != 8) return recusa("Informe o NCM para continuar!", "NCM");
    if (a.cest && a.cest->trimmed().isEmpty()) return recusa("Informe o CEST para continuar!", "cest");
    if (a.perfilNfe && *a.perfilNfe <= 0) return recusa("Informe o perfil fiscal NFe para continuar!", "PerfilFiscalNFE");
    if (a.perfilSat && *a.perfilSat <= 0) return recusa("Informe o perfil fiscal sat para continuar!", "PerfilFiscalSAT");
    if (a.promocao) {
        // Both dates are proved valid before they are compared, so the comparison below works on
        // real days. A promotion that starts and ends on the same day is accepted.
        if (!a.promocao->inicio.isValid()) return recusa("Favor informe a Data inicial da Promoção", "data_inicio");
        if (!a.promocao->fim.isValid()) return recusa("Favor informe a Data final da Promoção", "data_fim");
        if (a.promocao->fim < a.promocao->inicio)
            return recusa("A data final da promoção deve ser maior que a data inicial", "data_fim");
        // An empty price has to stop here, because numero() in AplicarAlteracoes skips empty
        // values and the dates would be written without a price.
        if (!a.promocao->preco) return recusa("Favor informe o Preço da Promoção!", "preco_promocao");
    }
    if (a.origem && a.origem->trimmed().isEmpty()) return recusa("Informe a origem para continuar!", "Origem");
    return std::nullopt;
}

int AplicarAlteracoes(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, const std::vector<qint64>& codigos,
                      const AlteracoesProdutos& a)
{
    // Runs before any SQL. It also guarantees at least one entry in the SET list, since an empty
    // set of options is refused; without that the UPDATE would be malformed.
    if (const auto r = ValidarAlteracoes(a)) throw UFuncoesProdutos::EEstoque(r->mensagem);
    QStringList sets;
    funcoes::Parametros p;
    // Decimals travel as text and are cast by the server, which keeps them out of binary floating
    // point. A cost of 12.5 adds "custo = CAST(:pCUSTO AS NUMERIC)" and binds "12.5"; an empty
    // optional adds nothing.
    const auto numero = [&](const char* coluna, const char* param, const std::optional<Decimal>& v) {
        if (!v) return;
        sets << QStringLiteral("%1 = CAST(%2 AS NUMERIC)").arg(QLatin1String(coluna), QLatin1String(param));
        p.emplace_back(QString::fromLatin1(param), v->toShortString());
    };
    // Unlike numero, this adds its entry unconditionally, so each caller tests the option first.
    // User input goes only into the bound value, never into the SQL text.
    const auto valor = [&](const QString& set, const char* param, const QVariant& v) {
        sets << set;
        p.emplace_back(QString::fromLatin1(param), v);
    };
    if (a.un) valor(QStringLiteral("un = :pUN"), ":pUN", a.un->trimmed());
    numero("custo", ":pCUSTO", a.custo);
    numero("ml", ":pML", a.ml);
    numero("preco_vista", ":pVISTA", a.precoVista);
    numero("juros", ":pJUROS", a.juros);
    numero("preco_prazo", ":pPRAZO", a.precoPrazo);
    numero("preco_gelado", ":pGELADO", a.precoGelado);
    // The names are copied beside the codes from their registries as they are now.
    if (a.marca)
        valor(QStringLiteral("codigo_marca = :pMARCA, nome_marca = (SELECT nome FROM marca WHERE codigo = :pMARCA)"), ":pMARCA",
              *a.marca);
    // The placeholder appears twice in the entry but is bound once, so code and name come from the
    // same number. A subselect that finds no row yields NULL for the name.
    if (a.grupo)
        valor(QStringLiteral("codigo_grupo = :pGRUPO, grupo = (SELECT nome FROM grupo WHERE codigo = :pGRUPO)"), ":pGRUPO",
              *a.grupo);
    if (a.subgrupo)
        valor(QStringLiteral("codigo_subgrupo = :pSUB, subgrupo = (SELECT nome FROM subgrupo WHERE codigo = :pSUB)"), ":pSUB",
              *a.subgrupo);
    if (a.fornecedor)
        valor(QStringLiteral("codigo_fornecedor = :pFORN, nome_fornecedor = (SELECT nome FROM fornecedores WHERE codigo = "
                             ":pFORN)"),
              ":pFORN", *a.fornecedor);
    if (a.ncm) valor(QStringLiteral("ncm = :pNCM"), ":pNCM", a.ncm->trimmed());
    if (a.cest) valor(QStringLiteral("cest = :pCEST"), ":pCEST", a.cest->trimmed());
    if (a.perfilNfe) valor(QStringLiteral("codigo_perfil_fiscal = :pPERFIL"), ":pPERFIL", *a.perfilNfe);
    if (a.perfilSat) valor(QStringLiteral("codigo_perfil_fiscal_sat = :pPERFILSAT"), ":pPERFILSAT", *a.perfilSat);
    if (a.promocao) {
        valor(QStringLiteral("data_inicio_promocao = :pINIPROM"), ":pINIPROM", a.promocao->inicio);
        valor(QStringLiteral("data_fim_promocao = :pFIMPROM"), ":pFIMPROM", a.promocao->fim);
        numero("preco_promocao", ":pPRECOPROM", a.promocao->preco);
    }
    if (a.origem) valor(QStringLiteral("classifica_origem = :pORIGEM"), ":pORIGEM", *a.origem);
    // Declared outside the transaction body so the count can be returned after it ends.
    int n = 0;
    // a lost commit's answer is settled by the transaction's number (told failed, the clerk would
    // apply it again over products another station may have changed since)
    funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
        const std::vector<qint64> travados = travarAlteracao(db, codigos);
        // The key list is added to a copy, leaving the shared parameters as they were built.
        funcoes::Parametros pp = p;
        pp.emplace_back(QStringLiteral(":wCODIGOS"), UFuncoesProdutos::ListaCodigos(travados));
        QSqlQuery q(db);
        funcoes::Executa(q,
                         QStringLiteral("UPDATE produtos SET %1 WHERE codigo = ANY(CAST(:wCODIGOS AS BIGINT[]))")
                             .arg(sets.join(QStringLiteral(", "))),
                         pp);
        // PostgreSQL counts matched rows, even those that already held the new values. With ten
        // codes loaded and one deleted since, the result is 9.
        n = q.numRowsAffected();
        UFuncoesProdutos::CopiasAuditoria(db, sessao, travados, QStringLiteral("U"), kDetalheAlteracaoGrupo);
    });
    return n;
}

int ProrrogarPromocao(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, const std::vector<qint64>& codigos,
                      const QDate& novoFim)
{
    // An invalid date would become an empty text in the parameter below, so it is refused before
    // the transaction opens.
    if (!novoFim.isValid())
        throw UFuncoesProdutos::EEstoque(QStringLiteral("Favor informe a Data da Prorrogação da Promoção!"));
    int n = 0;
    funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
        const std::vector<qint64> travados = travarAlteracao(db, codigos);
        // Only the end day moves; start and promotion price stay. The date goes as ISO text, which
        // the server reads the same way under any date style.
        const pgdireto::Resultado r = pgdireto::Executa(
            db, QStringLiteral("UPDATE produtos SET data_fim_promocao = $2::date WHERE codigo = ANY($1::bigint[])"),
            {UFuncoesProdutos::ListaCodigos(travados), novoFim.toString(Qt::ISODate)});
        n = r.afetadas;
        UFuncoesProdutos::CopiasAuditoria(db, sessao, travados, QStringLiteral("U"), kDetalheAlteracaoGrupo);
    });
    return n;
}

std::unique_ptr<report::Relatorio> RelatorioPromocao(QSqlDatabase db, const QDate& dia, const QString& empresa)
{
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    funcoes::Executa(q,
                     QStringLiteral("select codigo,  nome, un, preco_promocao, preco_vista from produtos where "
                                    "data_fim_promocao = :Dia  and ativo = true order by codigo"),
                     {{QStringLiteral(":Dia"), dia}});
    std::shared_ptr<report::VisaoDados> linhas = report::VisaoDados::daConsulta(q);
    // An empty result gives no report at all, so the caller must test the pointer before using it.
    if (linhas->quantidade() == 0) return nullptr;
    auto r = std::make_unique<report::Relatorio>();
    r->titulo = QStringLiteral("RelatorioPromocao");
    r->setDados(linhas);
    r->setParametro(QStringLiteral("pCabecalho"), QStringLiteral("Relatório Produtos Promocionais"));
    r->setParametro(QStringLiteral("pEmpresa"), empresa);
    r->setParametro(QStringLiteral("pObs"), QStringLiteral("Promoção Dia ") + dia.toString(QStringLiteral("dd/MM/yyyy")));
    using report::Alinhamento;
    // The second item of each column is the name of a field in the query above; renaming one there
    // means renaming it here.
    relatorios::montarPaginaPadrao(
        *r, {{QStringLiteral("Código"), QStringLiteral("codigo"), 22, Alinhamento::Direita},
             {QStringLiteral("Nome"), QStringLiteral("nome"), 95},
             {QStringLiteral("UN"), QStringLiteral("un"), 12},
             {QStringLiteral("Preço Prom."), QStringLiteral("preco_promocao"), 28, Alinhamento::Direita, QStringLiteral("#,##0.00")},
             {QStringLiteral("Preço a Vista"), QStringLiteral("preco_vista"), 28, Alinhamento::Direita, QStringLiteral("#,##0.00")}});
    return r;
}

}  // namespace movimentos
