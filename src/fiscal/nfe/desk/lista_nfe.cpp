#include "fiscal/nfe/desk/lista_nfe.h"

#include "shell/funcoes_sql.h"

#include <QLocale>
#include <QSqlQuery>

#include <utility>

namespace nfedesk {

namespace {

constexpr unsigned kDezBotoesLista = bTransmitir | bSalvarPDF | bImprimirDanfe | bPreVisualizar | bConsultaSefaz
                                     | bExportarXML | bCancelar | bInutilizar | bCartaCorrecao | bImprimirCancelamento;
constexpr unsigned kTodosBotoesLista = kDezBotoesLista | bEmitir;

// What a situation enables and disables on top of the row's first state; the first row that
// matches decides, a button it does not name keeps its state.
struct RegraBotoesLista {
    Situacao situacao;
    unsigned liga;
    unsigned desliga;
};
constexpr RegraBotoesLista kRegrasBotoesLista[] = {
    {Situacao::Inutilizada, bConsultaSefaz | bEmitir,
     bCancelar | bImprimirDanfe | bTransmitir | bImprimirCancelamento | bCartaCorrecao | bPreVisualizar | bExportarXML},
    {Situacao::Cancelada, bImprimirCancelamento | bConsultaSefaz | bEmitir | bExportarXML,
     bCancelar | bImprimirDanfe | bTransmitir | bCartaCorrecao | bPreVisualizar},
    {Situacao::Autorizada, bCancelar | bImprimirDanfe | bCartaCorrecao | bConsultaSefaz | bEmitir | bExportarXML,
     bTransmitir | bImprimirCancelamento | bPreVisualizar},
    {Situacao::EmDigitacao, bConsultaSefaz | bEmitir,
     bCancelar | bImprimirDanfe | bTransmitir | bImprimirCancelamento | bCartaCorrecao | bPreVisualizar | bExportarXML},
    {Situacao::Gerada, bTransmitir | bPreVisualizar | bConsultaSefaz | bEmitir | bExportarXML,
     bCancelar | bImprimirDanfe | bImprimirCancelamento | bCartaCorrecao},
    {Situacao::Denegada, 0, bPreVisualizar | bTransmitir | bSalvarPDF | bCancelar | bImprimirDanfe | bExportarXML},
    {Situacao::Contingencia, bImprimirDanfe, 0},
};

struct CorStatusLista {
    const char* status;  // upper case
    int fundo[3];
    bool textoBranco;
};
constexpr CorStatusLista kCoresStatusLista[] = {
    {"AUTORIZADO O USO DA NF-E", {192, 220, 192}, false},
    {"NFE - CANCELADA", {255, 128, 128}, true},
    {"USO DENEGADO: IRREGULARIDADE FISCAL DO DESTINATARIO", {0, 0, 0}, true},
    {"INUTILIZACAO DE NUMERO HOMOLOGADO", {0, 0, 0}, true},
};

}  // namespace

QString LinhaNFe::TextoPendencia() const
{
    if (!pendencia)
        return QString();
    return QStringLiteral("%1, estação %2, desde %3")
        .arg(LegendaOperacao(*pendencia))
        .arg(pendenciaEstacao)
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(pendenciaDesde, QStringLiteral("dd/MM/yyyy HH:mm")));
}

EstadoBotoes BotoesDaNota(const LinhaNFe& linha)
{
    EstadoBotoes e;
    e.conhecidos = kTodosBotoesLista;
    e.ligados = bEmitir | (linha.inutilizado == QLatin1String("S") ? 0u : kDezBotoesLista);
    for (const RegraBotoesLista& r : kRegrasBotoesLista)
        if (r.situacao == linha.situacao) {
            e.ligados = (e.ligados | r.liga) & ~r.desliga;
            break;
        }
    return e;
}

CoresNFe CoresDaNota(const LinhaNFe& linha)
{
    if (linha.pendencia)
        return {QColor(255, 191, 0), QColor(Qt::black)};
    const QString status = linha.status.toUpper();
    for (const CorStatusLista& c : kCoresStatusLista)
        if (status == QString::fromUtf8(c.status))
            return {QColor(c.fundo[0], c.fundo[1], c.fundo[2]), c.textoBranco ? QColor(Qt::white) : QColor(Qt::black)};
    return {QColor(Qt::white), QColor(Qt::black)};
}

ListaNFe::ListaNFe(QSqlDatabase db, LojaNFe loja) : m_db(std::move(db)), m_loja(loja) {}

std::vector<LinhaNFe> ListaNFe::Periodo(const QDate& de, const QDate& ate)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const QString loja = m_loja.loja ? QStringLiteral(" AND n.loja = :wL") : QString();
    funcoes::Executa(
        q,
        QStringLiteral("SELECT n.numero, n.loja, n.emissao, n.natureza, n.codigo_cliente, n.nome_cliente, n.valor_nota::text, "
                       "n.tipo, COALESCE(n.status, ''), COALESCE(n.cstat, 0), COALESCE(n.chave_nfe, ''), "
                       "COALESCE(n.protocolo_nfe, ''), COALESCE(n.cancela, ''), COALESCE(n.inutilizado, ''), o.tipo, "
                       "o.estacao, o.aberta_em, COALESCE(n.recibo_nfe, '') FROM nota1 n LEFT JOIN nfe_operacoes o ON o.aberta = 'S' AND o.loja = n.loja "
                       "AND n.numero BETWEEN o.numero AND COALESCE(o.numero_final, o.numero) "
                       "WHERE (n.emissao BETWEEN :dataIni AND :dataFim OR o.pk IS NOT NULL)")
            + loja + QStringLiteral(" ORDER BY n.numero, n.loja"),
        m_loja.Com({{QStringLiteral(":dataIni"), de}, {QStringLiteral(":dataFim"), ate}}));
    std::vector<LinhaNFe> out;
    while (q.next()) {
        LinhaNFe l;
        l.numero = q.value(0).toInt();
        l.loja = q.value(1).toInt();
        l.emissao = q.value(2).toDate();
        l.natureza = q.value(3).toString();
        l.codigoCliente = q.value(4).toInt();
        l.nomeCliente = q.value(5).toString();
        l.valorNota = q.value(6).toString();
        l.tipo = q.value(7).toInt();
        l.status = q.value(8).toString();
        l.cstat = q.value(9).toInt();
        l.chave = q.value(10).toString();
        l.protocolo = q.value(11).toString();
        l.cancela = q.value(12).toString();
        l.inutilizado = q.value(13).toString();
        l.situacao = LerSituacao(l.status, l.cstat, l.cancela, l.inutilizado);
        l.recibo = q.value(17).toString();
        if (!q.value(14).isNull()) {
            l.pendencia = LerOperacao(q.value(14).toString());
            l.pendenciaEstacao = q.value(15).toInt();
            l.pendenciaDesde = q.value(16).toDateTime();
        }
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace nfedesk
