/*
 * Reads, reopens and renumbers the cash registers of one date on one station, kept as rows of the
 * caixa table. A reopening checks the manager, takes the station's lock and decides by the day's
 * state inside a transaction; the business clock, the reopened flag and vTurno change after that
 * has succeeded. The renumbering updates three tables together. Both writes hand
 * EmTransacaoConferida a second function that looks in the database for what the first one wrote.
 * The list model at the end runs one query per list.
 */
#include "cash/ferramentas/gerenciamento_caixa.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace UFuncoesCaixa {

const QString kPerguntaSemAbertura = QStringLiteral("Não Existe abertura de caixa nessa Data!\rDeseja Abrir o Caixa?");
const QString kTurnoCorrigido = QStringLiteral("Turno Corrigido com Sucesso!");

namespace {

// Picks the row with the highest turno and, among equal shifts, the highest numero: after
// AjustarTurnos has put registers 10 and 12 on shift 1, number 12 is returned. A day with no row
// gives the default DiaCaixa, SemAbertura with both numbers 0. With travar the row stays locked
// until the transaction ends, so such a call belongs inside one.
DiaCaixa lerDiaGerenciamento(QSqlDatabase db, const QDate& data, int estacao, bool travar)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT numero, fechado, turno FROM caixa WHERE data = :pData AND estacao = "
                                    ":pEstacao ORDER BY turno DESC, numero DESC LIMIT 1") +
                         (travar ? QStringLiteral(" FOR UPDATE") : QString()),
                     {{QStringLiteral(":pData"), data}, {QStringLiteral(":pEstacao"), estacao}});
    DiaCaixa d;
    if (!q.next()) return d;
    d.numero = q.value(0).toInt();
    // An S, blanks trimmed, counts as closed; N, an empty value or NULL all read as open.
    d.situacao = q.value(1).toString().trimmed() == QLatin1String("S") ? SituacaoDia::Fechado : SituacaoDia::Aberto;
    d.turno = q.value(2).toInt();
    return d;
}

// Another register of the station still open stops the reopening: the station works one register at a time.
void recusarOutroAbertoGerenciamento(QSqlDatabase db, const QDate& data, int estacao)
{
    // The day being reopened is left out of the search, so its own open register reaches the
    // Aberto case and gets a message instead of this refusal.
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT numero, data FROM caixa WHERE estacao = :pEstacao AND fechado = 'N' AND data "
                                    "<> :pData ORDER BY numero LIMIT 1"),
                     {{QStringLiteral(":pData"), data}, {QStringLiteral(":pEstacao"), estacao}});
    if (q.next())
        throw ECaixa(QStringLiteral("O caixa nº %1 de %2 desta estação está aberto: feche-o antes de reabrir outro dia!")
                         .arg(q.value(0).toString(), q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

}  // namespace

DiaCaixa LerDiaCaixa(QSqlDatabase db, const QDate& data, int estacao)
{
    return lerDiaGerenciamento(db, data, estacao, false);
}

const QString kSemGerenteReabertura = QStringLiteral("Senha Inválida");

ResultadoReabertura ReabrirDiaCaixa(QSqlDatabase db, const QDate& data, int estacao, bool abrirNovo,
                                    const std::optional<platform::SessaoUsuario>& gerente, int idUsuario,
                                    const QString& login)
{
    // the manager's release the window asks for, checked again where the register is reopened
    if (!gerente || !UFuncoesUsuarios::EhGerente(*gerente, db)) throw ECaixa(kSemGerenteReabertura);
    ResultadoReabertura r;
    int aberto = 0;  // the register this reopening opened (0: it wrote nothing)
    const BloqueioCaixa bloqueio(db, BloqueioCaixa::Abertura, estacao);
    // a reopening whose commit's answer was lost is read back by the register it opened
    funcoes::EmTransacaoConferida(db, [&] {
        // Both variables live outside this function, so they start afresh here; if the body runs
        // again, messages of the earlier run would otherwise be shown twice.
        r = ResultadoReabertura{};
        aberto = 0;
        recusarOutroAbertoGerenciamento(db, data, estacao);
        // Read with the row locked, because the state a caller saw earlier through LerDiaCaixa may
        // have changed since.
        const DiaCaixa dia = lerDiaGerenciamento(db, data, estacao, true);
        switch (dia.situacao) {
        case SituacaoDia::Fechado:
            // Matched by numero, so a single shift is reopened: with shifts 1 and 2 both closed,
            // shift 2 opens and shift 1 stays closed.
            funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'N' WHERE numero = :pNumero"),
                                {{QStringLiteral(":pNumero"), dia.numero}}, db);
            aberto = dia.numero;
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO log (data, estacao, operacao, codigo_usuario, nome_usuario) "
                                               "VALUES (:pAgora, :pEstacao, 'ABERTURA DE CAIXA PELO GERENCIADOR DE "
                                               "CAIXA', :pUsuario, :pNome)"),
                                {{QStringLiteral(":pAgora"), RelogioNegocio::Agora()},
                                 {QStringLiteral(":pEstacao"), estacao},
                                 {QStringLiteral(":pUsuario"), idUsuario},
                                 {QStringLiteral(":pNome"), login}},
                                db);
            r.turno = dia.turno;
            r.mensagens << QStringLiteral("Caixa Aberto com Sucesso!");
            break;
        case SituacaoDia::Aberto:
            r.turno = dia.turno;
            r.mensagens << QStringLiteral("Caixa já está Aberto nessa Data!");
            break;
        case SituacaoDia::SemAbertura:
            // Leaves with feito false and nothing written, and the function then returns before
            // touching the clock or vTurno.
            if (!abrirNovo) return;
            aberto = funcoes::ValorSQL(QStringLiteral("INSERT INTO caixa (data, fechado, estacao, turno) VALUES (:pData, "
                                                      "'N', :pEstacao, 1) RETURNING numero"),
                                       {{QStringLiteral(":pData"), data}, {QStringLiteral(":pEstacao"), estacao}}, db)
                         .toInt();
            r.turno = 1;
            r.mensagens << QStringLiteral("Caixa Aberto com Sucesso!");
            break;
        }
        // Set for a day found open too: nothing was written, yet the station still has to move to
        // that date and shift.
        r.feito = true;
    }, [&] {
        // With aberto 0 there is no write to prove. Otherwise the register must stand with fechado
        // N, which holds for a reopened row as for an inserted one.
        return aberto == 0 ||
               funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM caixa WHERE numero = :pNumero AND fechado = "
                                                "'N')"),
                                 {{QStringLiteral(":pNumero"), aberto}}, db)
                   .toBool();
    });
    if (!r.feito) return r;
    // Memory changes after the transaction, so an exception above leaves the clock, the flag and
    // vTurno as they were.
    RelogioNegocio::DefinirDataForcada(data);
    Host().DefinirReabriu(true);
    vTurno = r.turno;
    r.mensagens << QStringLiteral("A data do caixa foi alterada para %1 !").arg(data.toString(QStringLiteral("dd/MM/yyyy")));
    return r;
}

void AjustarTurnos(QSqlDatabase db, const QDate& data, int estacao)
{
    const funcoes::Parametros p{{QStringLiteral(":pData"), data}, {QStringLiteral(":pEstacao"), estacao}};
    // a fix whose commit's answer was lost is read back: no row of the day is left on another shift
    funcoes::EmTransacaoConferida(db, [&] {
        // Shifts 1, 2 and 3 of the day all become 1, and a second run gives the same result. Sales
        // are matched by emissao, the other two tables by data.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET turno = 1 WHERE data = :pData AND estacao = :pEstacao"), p, db);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas1 SET turno = 1 WHERE emissao = :pData AND estacao = :pEstacao"), p,
                            db);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE caimov1 SET turno = 1 WHERE data = :pData AND estacao = :pEstacao"), p,
                            db);
    }, [&] {
        // IS DISTINCT FROM counts a NULL turno as different from 1, where <> would give NULL and
        // let the row pass unnoticed. One such row in any of the three tables makes the check
        // answer false.
        return !funcoes::ValorSQL(
                    QStringLiteral("SELECT EXISTS (SELECT 1 FROM caixa WHERE data = :pData AND estacao = :pEstacao AND turno "
                                   "IS DISTINCT FROM 1) OR EXISTS (SELECT 1 FROM vendas1 WHERE emissao = :pData AND estacao "
                                   "= :pEstacao AND turno IS DISTINCT FROM 1) OR EXISTS (SELECT 1 FROM caimov1 WHERE data = "
                                   ":pData AND estacao = :pEstacao AND turno IS DISTINCT FROM 1)"),
                    p, db)
                    .toBool();
    });
}

void ModeloTurno::Listar(QSqlDatabase db, const QDate& data, int estacao)
{
    // Each title stands at the position of its column in the SELECT, so a column added or moved
    // there needs the same change in titulos.
    QString sql;
    QStringList titulos;
    switch (lista_) {
    case Lista::Caixas:
        sql = QStringLiteral("SELECT data, estacao, turno, fechado FROM caixa WHERE data = :pData AND estacao = "
                             ":pEstacao ORDER BY turno, numero");
        titulos = {QStringLiteral("Data"), QStringLiteral("Caixa"), QStringLiteral("Turno"), QStringLiteral("Fechado")};
        break;
    case Lista::Movimentos:
        sql = QStringLiteral("SELECT lancamento, data, estacao, turno, operacao, nome_cliente, total FROM caimov1 "
                             "WHERE data = :pData AND estacao = :pEstacao ORDER BY lancamento");
        titulos = {QStringLiteral("Lançamento"), QStringLiteral("Data"), QStringLiteral("Caixa"), QStringLiteral("Turno"),
                   QStringLiteral("Operação"), QStringLiteral("Cliente"), QStringLiteral("Total")};
        break;
    case Lista::Vendas:
        sql = QStringLiteral("SELECT numero, estacao, turno, nome_cliente FROM vendas1 WHERE emissao = :pData AND "
                             "estacao = :pEstacao ORDER BY numero");
        titulos = {QStringLiteral("Número"), QStringLiteral("Caixa"), QStringLiteral("Turno"), QStringLiteral("Cliente")};
        break;
    }
    QSqlQuery q(db);
    funcoes::Executa(q, sql, {{QStringLiteral(":pData"), data}, {QStringLiteral(":pEstacao"), estacao}});
    setQuery(std::move(q));
    // Has to follow setQuery: setHeaderData refuses a section the model has no column for, and
    // before the first query there are none.
    for (int i = 0; i < titulos.size(); ++i) setHeaderData(i, Qt::Horizontal, titulos[i]);
}

}  // namespace UFuncoesCaixa
