/*
 * Answers four SOAP operations from what the request carries and what the test has set, over a
 * local server without TLS. Each request passes through atender, which decodes it, records it,
 * lets the failure settings act, and then builds the answer by the operation's name. The settings
 * and the record are shared with the test under one mutex. Nothing is carried from an
 * authorization to its confirmation, delivery or reversal: apart from the count of answers to
 * lose, a call changes no setting.
 */
#include "support/farmacia/standin_fp.h"

#include <algorithm>

using farmacia::popular::ObjetoFP;

namespace qvrtest {

StandinFP::StandinFP(QString ns) : ns_(std::move(ns))
{
    StandinOptions o;
    o.tls = false;
    servidor_ = std::make_unique<HttpsStandin>(o);
    // The handler keeps a pointer to this object, so the object must stay in place while the
    // server runs.
    servidor_->setHandler([this](const StandinRequest& r) { return atender(r); });
}
// Members go in reverse order of declaration, so the server would outlive the mutex, the settings
// and the record its handler uses; stopping it first keeps a late request from reaching them.
StandinFP::~StandinFP() { stop(); }
void StandinFP::start() { servidor_->start(); }
void StandinFP::stop() { servidor_->stop(); }
QString StandinFP::url() const
{
    return QString::fromStdString(servidor_->baseUrl()) + QStringLiteral("/farmaciahomologa/services/ServicoSolicitacaoWS");
}
// Each setter takes the lock that atender holds while it builds an answer, so a change made during
// a call applies from the next one, and user and password change together.
void StandinFP::credenciais(const QString& u, const QString& s) { std::lock_guard l(trava_); usuario_ = u; senha_ = s; }
void StandinFP::recusarMedicamento(const QString& c) { std::lock_guard l(trava_); recusados_ << c; }
void StandinFP::codigoConfirmacao(const QString& c) { std::lock_guard l(trava_); confirmacao_ = c; }
void StandinFP::codigoEstorno(const QString& c) { std::lock_guard l(trava_); estorno_ = c; }
void StandinFP::cupomVinculado(const QString& c) { std::lock_guard l(trava_); cupom_ = c; }
void StandinFP::numeroAutorizacao(const QString& c) { std::lock_guard l(trava_); autorizacao_ = c; }
void StandinFP::falhar(bool s) { std::lock_guard l(trava_); falhar_ = s; }
void StandinFP::perderRespostas(int n) { std::lock_guard l(trava_); perder_ = n; }
void StandinFP::outraSolicitacao(const QString& c) { std::lock_guard l(trava_); outraSolicitacao_ = c; }
void StandinFP::medicamentosTrocados(bool s) { std::lock_guard l(trava_); trocados_ = s; }
// Returns a copy made under the lock, so the test can go through it while further calls are being
// recorded.
std::vector<ChamadaFP> StandinFP::chamadas() const { std::lock_guard l(trava_); return chamadas_; }

StandinReply StandinFP::atender(const StandinRequest& r)
{
    // A fault goes out with HTTP status 500; the reason is put into the XML as it is, without
    // escaping.
    auto falha = [](const std::string& motivo) {
        return StandinReply::soap("<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas."
                                  "xmlsoap.org/soap/envelope/\"><soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode>"
                                  "<faultstring>" + motivo + "</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>",
                                  500);
    };
    std::pair<QString, std::pair<ObjetoFP, ObjetoFP>> c;
    try {
        // Decoding needs no shared state and comes before the lock. A body that cannot be decoded
        // gets a fault with the decoder's message and is not recorded.
        c = farmacia::popular::DecodificarChamada(QByteArray::fromStdString(r.body));
    } catch (const std::exception& e) {
        return falha(e.what());
    }
    std::lock_guard l(trava_);
    // Recorded before the failure settings are looked at, so calls that fail or lose their answer
    // also show in chamadas().
    chamadas_.push_back({c.first, c.second.first, c.second.second, r.body});
    if (falhar_) return falha("servico indisponivel");
    // Counts down one per call: after perderRespostas(2) two calls are closed without an answer
    // and the third is answered. While falhar_ is on, calls return before this and the count
    // stays.
    if (perder_ > 0) {
        --perder_;
        StandinReply perdida;
        perdida.action = StandinReply::Action::CloseSilently;
        return perdida;
    }
    const ObjetoFP& in0 = c.second.first;
    const ObjetoFP& in1 = c.second.second;
    const QString solicitacao =
        outraSolicitacao_.isEmpty() ? in0.texto(QStringLiteral("coSolicitacaoFarmacia")) : outraSolicitacao_;
    // The seller's user only has to be filled in, with any value. The result shapes the answer to
    // executarSolicitacao alone; the other operations do not look at it.
    const bool credenciaisOk = in1.texto(QStringLiteral("usuarioFarmacia")) == usuario_ &&
                               in1.texto(QStringLiteral("senhaFarmacia")) == senha_ &&
                               !in1.texto(QStringLiteral("usuarioVendedor")).isEmpty();
    ObjetoFP retorno;
    if (c.first == QLatin1String("executarSolicitacao")) {
        QList<ObjetoFP> meds;
        for (const ObjetoFP& m : in0.lista(QStringLiteral("arrMedicamentoDTO"))) {
            const bool recusado = recusados_.contains(m.texto(QStringLiteral("coCodigoBarra")));
            // the line's value taken as its sale price (one box); the programme pays 90% of it
            const Decimal total = m.numero(QStringLiteral("vlPrecoVenda"));
            // A price of 15.90 gives 14.31 from the programme and, by subtraction below, 1.59 from
            // the patient, so the two parts add up to the price whatever the rounding. A refused
            // medicine gets 0 from the programme and leaves the patient the full price.
            const Decimal ms = recusado ? Decimal() : (total * Decimal::fromString(u"0.9")).roundTo(2);
            meds << ObjetoFP(QStringLiteral("MedicamentoDTO"))
                        .texto(QStringLiteral("coCodigoBarra"), m.texto(QStringLiteral("coCodigoBarra")))
                        .texto(QStringLiteral("inAutorizacaoMedicamento"),
                               recusado ? QStringLiteral("03SM - QUANTIDADE EXCEDIDA") : QStringLiteral("00SM - AUTORIZADO"))
                        .numero(QStringLiteral("qtPrescrita"), m.numero(QStringLiteral("qtPrescrita")))
                        .numero(QStringLiteral("qtSolicitada"), m.numero(QStringLiteral("qtSolicitada")))
                        .numero(QStringLiteral("qtAutorizada"), recusado ? Decimal() : m.numero(QStringLiteral("qtSolicitada")))
                        .numero(QStringLiteral("vlPrecoVenda"), m.numero(QStringLiteral("vlPrecoVenda")))
                        .numero(QStringLiteral("vlPrecoSubsidiadoMS"), ms)
                        .numero(QStringLiteral("vlPrecoSubsidiadoPaciente"), recusado ? total : total - ms);
        }
        // Only the order changes: each line keeps its own bar code and values, so a caller that
        // pairs lines by position gets them wrong and one that pairs by bar code does not.
        if (trocados_) std::reverse(meds.begin(), meds.end());
        // Wrong credentials show in the request's own code, 99S, and in the empty authorization
        // number; the medicine lines still come, each with the code it got above.
        retorno = ObjetoFP(QStringLiteral("AutorizacaoDTO"))
                      .lista(QStringLiteral("arrMedicamentoDTO"), meds)
                      .texto(QStringLiteral("coSolicitacaoFarmacia"), solicitacao)
                      .texto(QStringLiteral("descMensagemErro"), credenciaisOk ? QStringLiteral("SOLICITACAO PRE-AUTORIZADA")
                                                                               : QStringLiteral("USUARIO OU SENHA INVALIDOS"))
                      .texto(QStringLiteral("inAutorizacaoSolicitacao"), credenciaisOk ? QStringLiteral("00S") : QStringLiteral("99S"))
                      .texto(QStringLiteral("nuAutorizacao"), credenciaisOk ? autorizacao_ : QString());
    } else if (c.first == QLatin1String("confirmarAutorizacao")) {
        retorno = ObjetoFP(QStringLiteral("ConfirmacaoAutorizacaoDTO"))
                      .lista(QStringLiteral("arrMedicamentoDTO"), {})
                      .texto(QStringLiteral("coSolicitacaoFarmacia"), solicitacao)
                      .texto(QStringLiteral("inAutorizacaoSolicitacao"), confirmacao_)
                      .texto(QStringLiteral("noPessoa"), QStringLiteral("MARIA DA SILVA"))
                      .texto(QStringLiteral("nuAutorizacao"), in0.texto(QStringLiteral("nuAutorizacao")))
                      .texto(QStringLiteral("nuCupomFiscal"), in0.texto(QStringLiteral("nuCupomFiscal")))
                      .texto(QStringLiteral("statusConfirmacao"), QStringLiteral("CONFIRMADA"));
    } else if (c.first == QLatin1String("confirmarRecebimento")) {
        // The request's medicine lines are sent back as they came, while the authorization number
        // is the one set here, whatever number the request carried.
        retorno = ObjetoFP(QStringLiteral("ConfirmacaoRecebimentoDTO"))
                      .lista(QStringLiteral("arrMedicamentoDTO"), in0.lista(QStringLiteral("arrMedicamentoDTO")))
                      .texto(QStringLiteral("codigoRetorno"), QStringLiteral("00R"))
                      .texto(QStringLiteral("cupomVinculado"), cupom_)
                      .texto(QStringLiteral("mensagemRetorno"), QStringLiteral("RECEBIMENTO CONFIRMADO"))
                      .texto(QStringLiteral("nuAutorizacao"), autorizacao_)
                      .texto(QStringLiteral("statusRecebimento"), QStringLiteral("OK"));
    } else if (c.first == QLatin1String("executarEstorno")) {
        // The codes 00E and 01E come with an empty error message; any other code the test sets,
        // such as 02E, brings the text of an authorization already reversed.
        retorno = ObjetoFP(QStringLiteral("ConfirmacaoEstornoDTO"))
                      .lista(QStringLiteral("arrMedicamentoDTO"), {})
                      .texto(QStringLiteral("descMensagemErro"), (estorno_ == QLatin1String("00E") || estorno_ == QLatin1String("01E"))
                                                                     ? QString()
                                                                     : QStringLiteral("AUTORIZACAO JA ESTORNADA"))
                      .texto(QStringLiteral("inSituacaoEstorno"), estorno_)
                      .texto(QStringLiteral("nuEstorno"), QStringLiteral("E1"));
    } else {
        // An operation of another name has been recorded by now, so the test can still see what
        // was asked.
        return falha("operacao nao atendida");
    }
    // The operation's name goes to the encoder with the namespace given at construction, so the
    // answer is built for the call that was made.
    return StandinReply::soap(farmacia::popular::CodificarResposta(ns_, c.first, retorno).toStdString());
}

}  // namespace qvrtest
