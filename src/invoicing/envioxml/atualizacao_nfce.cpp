/*
 * Asks the authority about one NFC-e and carries the answer into the sale. ConsultarNFCe does the
 * asking and gets no database connection; AtualizaXMLNFCe, for the monthly run, and
 * ConsultarLinhaNFCe, for the form, decide by the row's status what the answer changes, and both
 * write through gravarNaVenda. The consult ends before the transaction begins, so no row stays
 * locked during a long wait. The monthly entry turns a failure into a note and goes on, while the
 * form's lets the exception out.
 */
#include "invoicing/envioxml/atualizacao_nfce.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/envioxml/envio_xml.h"
#include "platform/pg/pgdireto.h"
#include "invoicing/numbering/numeracao_nfce.h"

namespace envioxml {

namespace {

using pgdireto::Valor;

// NULL, blanks and a column missing from the record all read as empty text.
QString texto(const QSqlRecord& r, const char* c) { return r.value(QLatin1String(c)).toString().trimmed(); }

QString chaveDoXml(const QString& xml)
{
    // The marker is 7 characters long and the access key after it has 44: found at 10, the key is
    // taken from 17 to 60. Without the marker the key is empty, and gravarNaVenda then leaves the
    // number's row alone.
    const qsizetype p = xml.indexOf(QLatin1String("Id=\"NFe"));
    return p < 0 ? QString() : xml.mid(p + 7, 44);
}

// What the authority's answer gives the sale: each column set is written, the others left.
struct GravacaoVenda {
    // An unset optional leaves its column as it is, which is not the same as a set but empty text.
    // The protocol counts only along with transmitido.
    std::optional<QString> transmitido, protocolo, cancelado;
    QString situacao;  // of the number's row
};

// The sale's columns and the number's row change together or not at all.
void gravarNaVenda(QSqlDatabase db, int numero, const QString& chave, const GravacaoVenda& g)
{
    // The connection must have no transaction open, since PostgreSQL does not nest BEGIN and the
    // COMMIT below would end the caller's.
    pgdireto::Executa(db, QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"));
    try {
        // An unset protocol goes in as NULL, and COALESCE then keeps the stored one.
        if (g.transmitido)
            pgdireto::Executa(db,
                              QStringLiteral("UPDATE vendas1 SET xml_transmitido = $1, protocolo_nfce = COALESCE($2, "
                                             "protocolo_nfce) WHERE numero = $3::integer"),
                              {*g.transmitido, g.protocolo, QString::number(numero)});
        if (g.cancelado)
            pgdireto::Executa(db, QStringLiteral("UPDATE vendas1 SET xml_cancelado = $1 WHERE numero = $2::integer"),
                              {*g.cancelado, QString::number(numero)});
        if (!chave.isEmpty()) {
            // FOR UPDATE holds the number's row until the COMMIT, so another station changing it
            // has to wait.
            const auto r = pgdireto::Executa(
                db, QStringLiteral("SELECT id FROM nfce_documentos WHERE chave = $1 FOR UPDATE"), {chave});
            if (!r.vazio() && r.linhas[0][0]) {
                VendaFiscal::DadosDocumentoNFCe d;
                if (g.transmitido) d.protocolo = g.protocolo;
                // With both texts set, the cancellation is the one kept as the number's return.
                d.xmlRetorno = g.cancelado ? g.cancelado : g.transmitido;
                VendaFiscal::AtualizarDocumentoNFCe(db, r.linhas[0][0]->toInt(), g.situacao, d);
            }
        }
        pgdireto::Executa(db, QStringLiteral("COMMIT"));
    } catch (...) {
        // A ROLLBACK that fails, as on a fallen connection, is swallowed so that the first error
        // is the one the caller gets.
        try {
            pgdireto::Executa(db, QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

// Cancellation by substitution is an event type of its own and counts as a cancellation too.
bool eventoDeCancelamento(const TRetEventoNFe& e)
{
    return e.InfEvento.tpEvento == teCancelamento || e.InfEvento.tpEvento == teCancSubst;
}

// A note this row holds as generated or transmitted that the authority holds cancelled (cancelled at
// another station whose answer was lost, or outside the program): its authorised copy kept when the
// row had none, its event stored and the number's row cancelled. The event, empty when the answer
// carried none (nothing then is written: the next consult may bring it).
QString gravarCanceladaNaAutoridade(QSqlDatabase db, const QSqlRecord& linha, const ConsultaNFCe& c, const QString& chave)
{
    const QString evento = c.xmlEvento.trimmed();
    if (evento.isEmpty()) return {};
    GravacaoVenda g;
    // A stored authorised copy is left as it is; the consulted one fills the gap only when the
    // column is empty.
    if (c.autorizada && !c.xmlAutorizado.trimmed().isEmpty() && texto(linha, "xml_transmitido").isEmpty()) {
        g.transmitido = c.xmlAutorizado;
        g.protocolo = c.protocolo;
    }
    g.cancelado = evento;
    g.situacao = VendaFiscal::kNFCeCancelado;
    gravarNaVenda(db, linha.value(QStringLiteral("numero")).toInt(), chave, g);
    return evento;
}

QString semEventoDeCancelamento(const QSqlRecord& linha, const QString& oQueFazer)
{
    return QStringLiteral("NFC-e %1: cancelada na SEFAZ, mas a consulta não trouxe o evento do cancelamento; %2")
        .arg(texto(linha, "numero_cfe"), oQueFazer);
}

}  // namespace

ConsultaNFCe ConsultarNFCe(const QString& xml, const fiscalconfig::ConfiguradorNFCe& configurar)
{
    // Taken before the component exists and held until the return, so loading, consulting and
    // reading the answer all happen under it.
    auto lease = fiscalconfig::ArrendamentoNFCe().Tomar();
    if (!configurar) throw ERIDOzNFeException(QStringLiteral("A configuração da NFC-e desta estação não foi carregada."));
    RIDOzNFe nfe;
    nfe.Presets(RIDOzNFe::TInstancia::NFCeConsultas);
    configurar(nfe);
    // the query may wait long at a busy authority: the whole month goes through here
    nfe.Configuracoes().WebServices().SetTimeOut(500000);
    // The list holds just the document loaded here, which makes index 0 below the consulted note.
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromString(xml.toUtf8());
    nfe.Consultar();
    const TNFeConsulta& c = nfe.WebServices().Consulta();
    ConsultaNFCe r;
    // This looks at the status of the answer itself, while autorizada looks at the protocol inside
    // it. Both can be true at once, and a cancelled note can then still supply its authorised
    // copy.
    r.cancelada = RIDOzNFe::CstatCancelada(c.cStat);
    TNFeConsulta& cc = nfe.WebServices().Consulta();
    const QString nProt = cc.Retorno().protNFe().nProt;
    r.autorizada = !nProt.isEmpty() && RIDOzNFe::CstatProcessado(cc.Retorno().protNFe().cStat);
    r.protocolo = nProt;
    if (nfe.NotasFiscais().Count() > 0) r.xmlAutorizado = QString::fromUtf8(nfe.NotasFiscais()[0].XMLOriginal());
    if (r.cancelada) r.protocoloCancelamento = c.Protocolo;
    // a correction letter may come before the cancellation: the cancellation is the note's event
    for (const auto& e : cc.Retorno().procEventoNFe)
        if (e && (r.xmlEvento.isEmpty() || eventoDeCancelamento(*e))) {
            // For a correction letter followed by a cancellation, the letter is stored first and
            // then replaced, and the loop stops. For two letters the first stays, as the second no
            // longer finds xmlEvento empty.
            r.xmlEvento = QString::fromUtf8(e->XML);
            if (eventoDeCancelamento(*e)) break;
        }
    return r;
}

QString XmlParaConsulta(const QSqlRecord& linha)
{
    if (texto(linha, "status") == QLatin1String("CANCELADA")) return texto(linha, "xml_transmitido");
    const QString gerado = texto(linha, "xml_gerado");
    return gerado.isEmpty() ? texto(linha, "xml_transmitido") : gerado;
}

std::optional<UFuncoesGerais::XmlAtualizado> AtualizaXMLNFCe(QSqlDatabase db, const QSqlRecord& linha, QString* nota,
                                                             const fiscalconfig::ConfiguradorNFCe& configurar)
{
    using UFuncoesGerais::XmlAtualizado;
    const QString status = texto(linha, "status");
    const int numero = linha.value(QStringLiteral("numero")).toInt();
    const QString xml = XmlParaConsulta(linha);
    // Rows with nothing to consult, or with another status such as INUTILIZADA, end here without a
    // call to the authority.
    if (xml.isEmpty() || (status != QLatin1String("TRANSMITIDA") && status != QLatin1String("CANCELADA") &&
                          status != QLatin1String("GERADA")))
        return std::nullopt;
    try {
        const ConsultaNFCe c = ConsultarNFCe(xml, configurar);
        const QString chave = chaveDoXml(xml);
        if (status == QLatin1String("CANCELADA")) {
            // An event equal to the stored one, blanks at the ends aside, gives no value and
            // causes no write.
            if (!c.cancelada || c.xmlEvento.trimmed().isEmpty() || c.xmlEvento.trimmed() == texto(linha, "xml_cancelado"))
                return std::nullopt;
            gravarNaVenda(db, numero, chave, GravacaoVenda{{}, {}, c.xmlEvento, VendaFiscal::kNFCeCancelado});
            return XmlAtualizado{c.xmlEvento, {}};  // archived as stored
        }
        if (c.cancelada) {
            const QString evento = gravarCanceladaNaAutoridade(db, linha, c, chave);
            if (evento.isEmpty() && nota)
                *nota = semEventoDeCancelamento(linha, QStringLiteral("não foi arquivada (consulte-a de novo na tela das NFC-e)."));
            return XmlAtualizado{evento, QStringLiteral("CANCELADA")};
        }
        if (!c.autorizada || c.xmlAutorizado.trimmed().isEmpty() || c.xmlAutorizado.trimmed() == texto(linha, "xml_transmitido"))
            return std::nullopt;
        // The fields go by position: transmitido, protocolo, cancelado, situacao. The empty third
        // one leaves xml_cancelado untouched.
        gravarNaVenda(db, numero, chave, GravacaoVenda{c.xmlAutorizado, c.protocolo, {}, VendaFiscal::kNFCeFechado});
        return XmlAtualizado{c.xmlAutorizado, {}};
    } catch (const std::exception& e) {
        // Failures of the consult and of the write both land here; nota may be null, and then no
        // reason is given.
        if (nota)
            *nota = QStringLiteral("NFC-e %1: consulta não realizada, enviada a cópia armazenada (%2)")
                        .arg(texto(linha, "numero_cfe"), QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

QString ConsultarLinhaNFCe(QSqlDatabase db, const QSqlRecord& linha, const fiscalconfig::ConfiguradorNFCe& configurar)
{
    const QString status = texto(linha, "status");
    if (status == QLatin1String("INUTILIZADA")) return kInutilizadaSemConsulta;
    const QString xml = XmlParaConsulta(linha);
    const int numero = linha.value(QStringLiteral("numero")).toInt();
    const ConsultaNFCe c = ConsultarNFCe(xml, configurar);
    const QString chave = chaveDoXml(xml);
    if (status == QLatin1String("CANCELADA")) {
        // Unlike the monthly run, this asks for the cancellation's protocol and does not compare
        // the event with the stored one, so an equal event is written again.
        if (c.cancelada && !c.protocoloCancelamento.isEmpty() && !c.xmlEvento.isEmpty())
            gravarNaVenda(db, numero, chave, GravacaoVenda{{}, {}, c.xmlEvento, VendaFiscal::kNFCeCancelado});
    } else if (c.cancelada) {
        if (gravarCanceladaNaAutoridade(db, linha, c, chave).isEmpty())
            return semEventoDeCancelamento(linha, QStringLiteral("consulte-a de novo."));
    } else if (c.autorizada && !c.xmlAutorizado.isEmpty()) {
        gravarNaVenda(db, numero, chave, GravacaoVenda{c.xmlAutorizado, c.protocolo, {}, VendaFiscal::kNFCeFechado});
    }
    // Also reached when the authority reports the note neither authorised nor cancelled: nothing
    // was written and there is no message.
    return {};
}

}  // namespace envioxml
