// The loyalty points programme and the agenda settings.
#include "registries/vendas/parametros.h"

#include "shell/funcoes_sql.h"
#include "shell/principal/parametros/dmgerais.h"

#include <QSqlQuery>

#include <algorithm>

namespace registries {

namespace {

// Reads and saves the points programme and one station's agenda settings, then reopens the
// parameter module's matching set so that it reads the new row. Reading fills a struct whose
// defaults stand when the table has no row. The programme is saved by an update or an insert under
// a lock, while the agenda leaves that choice to its station key. Intervals go through the item
// mapping on reading and on saving, which keeps them to 5, 15, 30 or 60 minutes. Without a module,
// or a set of that name, the reopening is skipped.
void reabrirConjuntoParametros(const QString& nome)
{
    if (shell::TDMGerais* dm = shell::DMGerais())
        if (shell::ConjuntoParametros* c = dm->Procurar(nome)) c->Abrir(dm->Conexao(), dm->Estacao());
}

}  // namespace

ProgramaPontos LerProgramaPontos(QSqlDatabase db)
{
    ProgramaPontos p;
    QSqlQuery q(db);
    // VALOR is read as text so that the Decimal is built from its digits and not from a binary
    // floating-point value.
    funcoes::Executa(q, QStringLiteral("SELECT VALOR::text, PONTOS, ATIVO FROM PROGRAMA_PONTOS LIMIT 1"));
    if (q.next()) {
        p.valor = Decimal::fromString(q.value(0).toString());
        p.pontos = q.value(1).toInt();
        p.ativo = q.value(2).toString() == QLatin1String("S");
    }
    return p;
}

void GravarProgramaPontos(const ProgramaPontos& p, QSqlDatabase db, platform::Interlocutor& quem)
{
    const funcoes::Parametros ps{{QStringLiteral(":pV"), p.valor.toString(2)},
                                 {QStringLiteral(":pP"), p.pontos},
                                 {QStringLiteral(":pA"), p.ativo ? QStringLiteral("S") : QStringLiteral("N")}};
    funcoes::EmTransacao(db, [&] {
        // One programme row for all stations: two first saves never make two rows.
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr_programa_pontos'))"), {}, db);
        // The statement has no key to name the row, so ctid picks it by its place. RETURNING 1
        // gives a value only when a row was updated; an empty table gives none and leads to the
        // insert.
        const QVariant feito = funcoes::ValorSQL(
            QStringLiteral("UPDATE PROGRAMA_PONTOS SET VALOR = CAST(:pV AS NUMERIC), PONTOS = :pP, ATIVO = :pA WHERE ctid = "
                           "(SELECT ctid FROM PROGRAMA_PONTOS LIMIT 1) RETURNING 1"),
            ps, db);
        if (!feito.isValid())
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO PROGRAMA_PONTOS (VALOR, PONTOS, ATIVO) VALUES (CAST(:pV AS NUMERIC), "
                                               ":pP, :pA)"),
                                ps, db);
    });
    // Reopened after the transaction, so that the set reads the saved row.
    reabrirConjuntoParametros(QStringLiteral("ParametrosPontos"));
    quem.aviso(QStringLiteral("Promoção Gravada com Sucesso"));
}

bool ReiniciarPontosClientes(QSqlDatabase db, platform::Interlocutor& quem)
{
    // The question must come first: the update has no condition and reaches every customer.
    if (!quem.pergunta(QStringLiteral("Deseja realmente Resetar os pontos de todos os Clientes?"))) return false;
    funcoes::ExecuteSQL(QStringLiteral("update clientes set pontos = 0"), db);
    quem.aviso(QStringLiteral("Pontos Reinicializados com Sucesso!"));
    return true;
}

int ItemIntervaloAgenda(const QVariant& minutos)
{
    // A null interval counts as 0 and falls to the last item, 60 minutes.
    switch (minutos.isNull() ? 0 : minutos.toInt()) {
    case 5: return 0;
    case 15: return 1;
    case 30: return 2;
    default: return 3;
    }
}

int MinutosDoItemAgenda(int item)
{
    static constexpr int kMinutosAgenda[] = {5, 15, 30, 60};
    return kMinutosAgenda[std::clamp(item, 0, 3)];
}

ParametrosAgenda LerParametrosAgenda(int estacao, QSqlDatabase db)
{
    ParametrosAgenda p;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT minutos_intervalo, vezes_repetir, iniciar_automaticamente FROM PARAMETROS_AGENDA "
                                       "WHERE ESTACAO = :pEst"),
                     {{QStringLiteral(":pEst"), estacao}});
    if (q.next()) {
        // The round trip turns a stored interval into one the form offers: 15 gives item 1 and 15
        // again, 20 gives item 3 and so 60.
        p.minutosIntervalo = MinutosDoItemAgenda(ItemIntervaloAgenda(q.value(0)));
        p.vezesRepetir = q.value(1).isNull() ? 1 : q.value(1).toInt();
        p.iniciarAutomaticamente = q.value(2).toBool();
        p.configurada = true;
    }
    return p;
}

void GravarParametrosAgenda(int estacao, const ParametrosAgenda& p, QSqlDatabase db)
{
    // ON CONFLICT needs a unique key on estacao. With it, two saves for one station end in a
    // single row without a lock of their own.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_agenda (estacao, minutos_intervalo, vezes_repetir, "
                                       "iniciar_automaticamente) VALUES (:pEst, :pMin, :pVezes, :pIniciar) ON CONFLICT (estacao) "
                                       "DO UPDATE SET minutos_intervalo = excluded.minutos_intervalo, vezes_repetir = "
                                       "excluded.vezes_repetir, iniciar_automaticamente = excluded.iniciar_automaticamente"),
                        {{QStringLiteral(":pEst"), estacao},
                         {QStringLiteral(":pMin"), MinutosDoItemAgenda(ItemIntervaloAgenda(p.minutosIntervalo))},
                         {QStringLiteral(":pVezes"), std::clamp(p.vezesRepetir, 1, 20)},
                         {QStringLiteral(":pIniciar"), p.iniciarAutomaticamente}},
                        db);
    reabrirConjuntoParametros(QStringLiteral("ParametrosAgenda"));
}

}  // namespace registries
