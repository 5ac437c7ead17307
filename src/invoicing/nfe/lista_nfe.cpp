/*
 * Reads the rows of nota1 together with the open journal row covering each number, and derives
 * from a filled row its buttons, its colours and its pending text. Periodo and Pesquisa supply
 * just a condition and its named values; Ler adds the join, the store condition and the order,
 * then fills one LinhaNFe per result row. BotoesDaNota and CoresDaNota touch no database: they
 * work from the situacao, status, inutilizado and pendencia that Ler has set.
 */
#include "invoicing/nfe/lista_nfe.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QLocale>
#include <QTimeZone>

#include <climits>

#include <utility>

namespace nfedesk {

namespace {

// The ten buttons whose first state depends on the row; bEmitir stays out because every row starts
// with it on.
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
// No row names bInutilizar, so its first state stands in every situation; bSalvarPDF is named by
// Denegada alone. A situation absent from the table, such as Outra, also keeps the first state.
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
// The texts must stay in upper case, since CoresDaNota raises the row's status before comparing,
// and they match whole, not by prefix.
constexpr CorStatusLista kCoresStatusLista[] = {
    {"AUTORIZADO O USO DA NF-E", {192, 220, 192}, false},
    {"NFE - CANCELADA", {255, 128, 128}, true},
    {"USO DENEGADO: IRREGULARIDADE FISCAL DO DESTINATARIO", {0, 0, 0}, true},
    {"INUTILIZACAO DE NUMERO HOMOLOGADO", {0, 0, 0}, true},
};

}  // namespace

QString LinhaNFe::TextoPendencia(const QString& uf) const
{
    if (!pendencia)
        return QString();
    // one clock on the desk: the emitter state's, as the notes' own dates
    const QString desde = uf.isEmpty() ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                             .toString(pendenciaDesde.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm"))
                                       : MomentoNaUF(pendenciaDesde, uf).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return QStringLiteral("%1, estação %2, desde %3").arg(LegendaOperacao(*pendencia)).arg(pendenciaEstacao).arg(desde);
}

EstadoBotoes BotoesDaNota(const LinhaNFe& linha)
{
    EstadoBotoes e;
    e.conhecidos = kTodosBotoesLista;
    // A row with inutilizado 'S' starts with bEmitir alone. If its situation is Inutilizada, the
    // rule then adds bConsultaSefaz, and those two are all that end up on.
    e.ligados = bEmitir | (linha.inutilizado == QLatin1String("S") ? 0u : kDezBotoesLista);
    for (const RegraBotoesLista& r : kRegrasBotoesLista)
        if (r.situacao == linha.situacao) {
            // The switching off is applied last, so a flag put in both masks of a rule would end
            // up off.
            e.ligados = (e.ligados | r.liga) & ~r.desliga;
            break;
        }
    return e;
}

CoresNFe CoresDaNota(const LinhaNFe& linha)
{
    // Tested before the status, so an authorized note with an open journal row shows amber and not
    // green.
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
    // the period's notes and every one with an open journal row
    return Ler(QStringLiteral("(n.emissao BETWEEN :dataIni AND :dataFim OR o.pk IS NOT NULL)"),
               {{QStringLiteral(":dataIni"), de}, {QStringLiteral(":dataFim"), ate}});
}

// Returns an empty list both when nothing matches and when the value is refused; a refusal is told
// apart by the text in `erro`, which is left untouched otherwise.
std::vector<LinhaNFe> ListaNFe::Pesquisa(PesquisaNFe campo, const QString& valor, QString* erro)
{
    const QString texto = valor.trimmed();
    if (texto.isEmpty())
        return {};
    // The typed text travels as a bound value: 'silva' goes as '%silva%' and the database raises
    // it to '%SILVA%'.
    if (campo == PesquisaNFe::Cliente)
        return Ler(QStringLiteral("n.nome_cliente LIKE upper(:pNome)"),
                   {{QStringLiteral(":pNome"), QString(u'%' + texto + u'%')}});
    bool ok = false;
    const qlonglong numero = texto.toLongLong(&ok);
    // Parsed in 64 bits and then held to the range of int, so the cast below cannot change the
    // number: 3000000000 parses but is refused with the same message as 'abc'.
    if (!ok || numero < INT_MIN || numero > INT_MAX) {
        if (erro)
            *erro = QStringLiteral("'%1' não é um número inteiro válido").arg(texto);
        return {};
    }
    return Ler(campo == PesquisaNFe::Numero ? QStringLiteral("n.numero = :pNumero")
                                            : QStringLiteral("n.codigo_cliente = :pNumero"),
               {{QStringLiteral(":pNumero"), int(numero)}});
}

// The condition is pasted into the statement, so it must be fixed text using the aliases n and o,
// with what the user typed passed in `valores`. The store condition is written here with its alias
// because both joined tables have a loja column, which LojaNFe::Condicao leaves unqualified. Its
// :wL is bound by m_loja.Com under the same test, so the two go together.
std::vector<LinhaNFe> ListaNFe::Ler(const QString& condicao, const funcoes::Parametros& valores)
{
    // read in place through libpq, the repeated texts of the columns shared
    const QString loja = m_loja.loja ? QStringLiteral(" AND n.loja = :wL") : QString();
    // The columns are read below by position, 0 to 17, so a change in this list must be carried to
    // the indexes. The join covers ranges: an open row with numero 10 and numero_final 15 marks
    // the notes 10 to 15 as pending, while one without numero_final marks its own number only.
    const auto [sql, posicionais] = pgdireto::ParaPosicionais(
        QStringLiteral("SELECT n.numero, n.loja, n.emissao, n.natureza, COALESCE(n.codigo_cliente, 0), n.nome_cliente, "
                       "n.valor_nota::text, COALESCE(n.tipo, '0'), COALESCE(n.status, ''), COALESCE(n.cstat, 0), COALESCE(n.chave_nfe, ''), "
                       "COALESCE(n.protocolo_nfe, ''), COALESCE(n.cancela, ''), COALESCE(n.inutilizado, ''), o.tipo, "
                       "o.estacao, to_char(o.aberta_em::timestamptz AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'), "
                       "COALESCE(n.recibo_nfe, '') FROM nota1 n LEFT JOIN nfe_operacoes o ON o.aberta = 'S' "
                       "AND o.loja = n.loja AND o.modelo = 55 AND n.numero BETWEEN o.numero AND COALESCE(o.numero_final, o.numero) "
                       "WHERE ")
            + condicao + loja + QStringLiteral(" ORDER BY n.numero, n.loja"),
        m_loja.Com(valores));
    std::vector<LinhaNFe> out;
    // One slot per column, indexed by its position; the columns read without a slot leave theirs
    // unused.
    QString anteriores[18];
    QDate emissao;
    QString emissaoTexto, statusAnterior, cancelaAnterior, inutilizadoAnterior;
    // Differs from the 0 that a null cstat is read as, so a first row with empty texts still has
    // its situation parsed.
    int cstatAnterior = -1;
    Situacao situacaoAnterior = Situacao::Outra;
    pgdireto::Percorrer(m_db, sql, posicionais, [&](const pgdireto::LinhaDireta& x) {
        if (out.empty())
            out.reserve(size_t(x.Total()));
        LinhaNFe l;
        l.numero = x.Inteiro(0);
        l.loja = x.Inteiro(1);
        const QString dia = x.Texto(2, &anteriores[2]);
        // Consecutive notes often share their day, so the date is parsed only when its text
        // changes.
        if (dia != emissaoTexto) {
            emissaoTexto = dia;
            emissao = QDate::fromString(dia, Qt::ISODate);
        }
        l.emissao = emissao;
        l.natureza = x.Texto(3, &anteriores[3]);
        l.codigoCliente = x.Inteiro(4);
        l.nomeCliente = x.Texto(5);
        l.valorNota = x.Texto(6);
        l.tipo = x.Inteiro(7);
        l.status = x.Texto(8, &anteriores[8]);
        l.cstat = x.Inteiro(9);
        l.chave = x.Texto(10);
        l.protocolo = x.Texto(11);
        l.cancela = x.Texto(12, &anteriores[12]);
        l.inutilizado = x.Texto(13, &anteriores[13]);
        // the situation read again only when its texts change from the last row's
        if (l.cstat != cstatAnterior || !l.status.isSharedWith(statusAnterior) || !l.cancela.isSharedWith(cancelaAnterior)
            || !l.inutilizado.isSharedWith(inutilizadoAnterior)) {
            // A shared buffer proves that two texts are equal without comparing them; equal texts
            // in separate buffers merely cost one more parse. The previous values are kept as
            // strings, which holds their buffers alive for the next comparison.
            situacaoAnterior = LerSituacao(l.status, l.cstat, l.cancela, l.inutilizado);
            cstatAnterior = l.cstat;
            statusAnterior = l.status;
            cancelaAnterior = l.cancela;
            inutilizadoAnterior = l.inutilizado;
        }
        l.situacao = situacaoAnterior;
        l.recibo = x.Texto(17, &anteriores[17]);
        // o.tipo is null when the left join found no open journal row; pendencia then stays empty,
        // and the buttons, colours and text treat the row as not pending.
        if (!x.Nulo(14)) {
            l.pendencia = LerOperacao(x.Texto(14));
            l.pendenciaEstacao = x.Inteiro(15);
            // the moment in UTC, to the second: shown on the state's clock
            l.pendenciaDesde = QDateTime::fromString(x.Texto(16).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // fromString yields a local time; setTimeZone keeps the clock reading and changes only
            // its zone, so 14:30:00 becomes 14:30:00 UTC instead of being converted.
            l.pendenciaDesde.setTimeZone(QTimeZone::utc());
        }
        out.push_back(std::move(l));
    });
    return out;
}

}  // namespace nfedesk
