#include "fiscal/nfe/desk/lista_nfe.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QLocale>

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
    // straight through libpq: the list is read as text, without a value object per cell
    const QString loja = m_loja.loja ? QStringLiteral(" AND n.loja = :wL") : QString();
    const pgdireto::Resultado r = pgdireto::ExecutaNomeado(
        m_db,
        QStringLiteral("SELECT n.numero, n.loja, n.emissao, n.natureza, COALESCE(n.codigo_cliente, 0), n.nome_cliente, "
                       "n.valor_nota::text, COALESCE(n.tipo, '0'), COALESCE(n.status, ''), COALESCE(n.cstat, 0), COALESCE(n.chave_nfe, ''), "
                       "COALESCE(n.protocolo_nfe, ''), COALESCE(n.cancela, ''), COALESCE(n.inutilizado, ''), o.tipo, "
                       "o.estacao, o.aberta_em, COALESCE(n.recibo_nfe, '') FROM nota1 n LEFT JOIN nfe_operacoes o ON o.aberta = 'S' AND o.loja = n.loja "
                       "AND n.numero BETWEEN o.numero AND COALESCE(o.numero_final, o.numero) "
                       "WHERE (n.emissao BETWEEN :dataIni AND :dataFim OR o.pk IS NOT NULL)")
            + loja + QStringLiteral(" ORDER BY n.numero, n.loja"),
        m_loja.Com({{QStringLiteral(":dataIni"), de}, {QStringLiteral(":dataFim"), ate}}));
    const auto texto = [](const pgdireto::Valor& v) { return v ? *v : QString(); };
    const auto inteiro = [](const pgdireto::Valor& v) { return v ? v->toInt() : 0; };
    std::vector<LinhaNFe> out;
    out.reserve(r.linhas.size());
    for (const std::vector<pgdireto::Valor>& x : r.linhas) {
        LinhaNFe l;
        l.numero = inteiro(x[0]);
        l.loja = inteiro(x[1]);
        if (x[2])
            l.emissao = QDate::fromString(*x[2], Qt::ISODate);
        l.natureza = texto(x[3]);
        l.codigoCliente = inteiro(x[4]);
        l.nomeCliente = texto(x[5]);
        l.valorNota = texto(x[6]);
        l.tipo = inteiro(x[7]);
        l.status = texto(x[8]);
        l.cstat = inteiro(x[9]);
        l.chave = texto(x[10]);
        l.protocolo = texto(x[11]);
        l.cancela = texto(x[12]);
        l.inutilizado = texto(x[13]);
        l.situacao = LerSituacao(l.status, l.cstat, l.cancela, l.inutilizado);
        l.recibo = texto(x[17]);
        if (x[14]) {
            l.pendencia = LerOperacao(*x[14]);
            l.pendenciaEstacao = inteiro(x[15]);
            l.pendenciaDesde = pgdireto::Converter(x[16], r.tipos[16]).toDateTime();
        }
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace nfedesk
