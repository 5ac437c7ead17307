/*
 * Keeps one request row per station in farmacia_popular_solicitacao and looks up single values
 * that the sale steps need. The row is first written as sent, with aceita 'N', then rewritten as
 * accepted with 'S', and deleted when it is to be forgotten. CodigoSolicitacaoEmCurso reads it in
 * either state, while SolicitacaoGuardada sees only the accepted one. The remaining functions are
 * independent reads of customers, products, posted sales and station settings.
 */
#include "pharmacy/farmaciapopular/solicitacao_fp.h"

#include "platform/virautil.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace farmacia::popular {

namespace {

// The conflict on estacao makes this insert or replace, so a station's new request overwrites its
// last one, whatever store or patient that was for. PostgreSQL needs a unique index on estacao for
// this statement to run.
void guardar(QSqlDatabase db, const Solicitacao& s, bool aceita)
{
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO farmacia_popular_solicitacao (estacao, loja, codigo_vendedor, cpf_paciente, co_solicitacao, "
                       "nu_autorizacao, status_solicitacao, aceita) VALUES (:pE, :pL, :pV, :pC, :pS, :pA, :pT, :pK) ON CONFLICT "
                       "(estacao) DO UPDATE SET loja = EXCLUDED.loja, codigo_vendedor = EXCLUDED.codigo_vendedor, cpf_paciente = "
                       "EXCLUDED.cpf_paciente, co_solicitacao = EXCLUDED.co_solicitacao, nu_autorizacao = EXCLUDED.nu_autorizacao, "
                       "status_solicitacao = EXCLUDED.status_solicitacao, aceita = EXCLUDED.aceita"),
        {{QStringLiteral(":pK"), aceita ? QStringLiteral("S") : QStringLiteral("N")},
         {QStringLiteral(":pE"), s.estacao},
         {QStringLiteral(":pL"), s.loja},
         {QStringLiteral(":pV"), s.codigoVendedor},
         {QStringLiteral(":pC"), s.cpfPaciente.left(14)},
         {QStringLiteral(":pS"), s.coSolicitacao},
         {QStringLiteral(":pA"), s.nuAutorizacao},
         {QStringLiteral(":pT"), s.statusSolicitacao.left(250)}},
        db);
}

}  // namespace

void GuardarSolicitacao(QSqlDatabase db, const Solicitacao& s) { guardar(db, s, true); }

void GuardarSolicitacaoEnviada(QSqlDatabase db, const Solicitacao& s)
{
    // Works on a copy with the answer's fields emptied, so an authorisation number or status left
    // in s from an earlier answer isn't stored with a request still waiting for its own. From here
    // until GuardarSolicitacao runs, SolicitacaoGuardada finds nothing for the station.
    Solicitacao enviada = s;
    enviada.nuAutorizacao.clear();
    enviada.statusSolicitacao.clear();
    guardar(db, enviada, false);
}

QString CodigoSolicitacaoEmCurso(QSqlDatabase db, int estacao, int loja, const QString& cpfPaciente)
{
    const QString cpf = VIRaUtil::OnlyNumber(cpfPaciente);
    // Without this, an empty CPF would match a row whose cpf_paciente is null or has no digits,
    // and take up another request's code.
    if (cpf.isEmpty()) return {};
    // Both sides are reduced to digits, so 111.222.333-44 matches 11122233344. There is no filter
    // on aceita, since a request sent without a known answer must be found too.
    return funcoes::ValorSQL(QStringLiteral("SELECT co_solicitacao FROM farmacia_popular_solicitacao WHERE estacao = :pE AND loja = :pL "
                                            "AND regexp_replace(COALESCE(cpf_paciente, ''), '[^0-9]', '', 'g') = :pC"),
                             {{QStringLiteral(":pE"), estacao}, {QStringLiteral(":pL"), loja}, {QStringLiteral(":pC"), cpf}}, db)
        .toString()
        .trimmed();
}

// Removes the row whether it was accepted or only sent.
void EsquecerSolicitacao(QSqlDatabase db, int estacao)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM farmacia_popular_solicitacao WHERE estacao = :pE"), {{QStringLiteral(":pE"), estacao}},
                        db);
}

std::optional<Solicitacao> SolicitacaoGuardada(QSqlDatabase db, int estacao)
{
    QSqlQuery q(db);
    // A null aceita counts as accepted.
    funcoes::Executa(q, QStringLiteral("SELECT loja, codigo_vendedor, cpf_paciente, co_solicitacao, nu_autorizacao, status_solicitacao "
                                       "FROM farmacia_popular_solicitacao WHERE estacao = :pE AND COALESCE(aceita, 'S') = 'S'"),
                     {{QStringLiteral(":pE"), estacao}});
    if (!q.next()) return std::nullopt;
    Solicitacao s;
    s.estacao = estacao;
    s.loja = q.value(0).toInt();
    s.codigoVendedor = q.value(1).toInt();
    s.cpfPaciente = q.value(2).toString();
    s.coSolicitacao = q.value(3).toString();
    s.nuAutorizacao = q.value(4).toString();
    s.statusSolicitacao = q.value(5).toString();
    // Not read from a column: the query lets only accepted rows through.
    s.autorizada = true;
    return s;
}

QString CpfDoCliente(QSqlDatabase db, int codigo)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(cpf, '') FROM clientes WHERE codigo = :nCod"),
                             {{QStringLiteral(":nCod"), codigo}}, db)
        .toString();
}

QString CodigoBarraFP(QSqlDatabase db, qint64 codigoProduto)
{
    const QString ean = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(trim(codigo_ean), '') FROM produtos WHERE codigo = :nCod"),
                                          {{QStringLiteral(":nCod"), codigoProduto}}, db)
                            .toString();
    // The SQL trims first, so an EAN of blanks counts as empty. Both an empty EAN and "0" fall
    // back to the code: product 4711 with EAN "0" gives "4711".
    return ean.isEmpty() || ean == QLatin1String("0") ? QString::number(codigoProduto) : ean;
}

QString CupomVinculadoDaVenda(QSqlDatabase db, int numeroVenda)
{
    // COALESCE keeps rows whose estornada is null, which a bare <> 'S' would drop. If the sale has
    // several rows left, the one with the highest pk is used.
    return funcoes::ValorSQL(QStringLiteral("SELECT cupom_vinculado FROM farmacia_popular WHERE numero_cupom = :pN AND "
                                            "COALESCE(estornada, 'N') <> 'S' ORDER BY pk DESC LIMIT 1"),
                             {{QStringLiteral(":pN"), numeroVenda}}, db)
        .toString();
}

QString ModoFarmaciaPopular(QSqlDatabase db, int estacao, int loja)
{
    // Settings here are per station and store, so both keys are needed, unlike parametros_venda
    // below, which is read by station alone.
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(farmaciapopular_modo, '') FROM parametros_nota WHERE estacao = :pE AND "
                                            "loja = :pL"),
                             {{QStringLiteral(":pE"), estacao}, {QStringLiteral(":pL"), loja}}, db)
        .toString();
}

QString PortaDaEstacao(QSqlDatabase db, int estacao)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(porta, '') FROM parametros_venda WHERE estacao = :pE"),
                             {{QStringLiteral(":pE"), estacao}}, db)
        .toString();
}

}  // namespace farmacia::popular
