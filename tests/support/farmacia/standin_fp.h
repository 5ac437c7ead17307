#pragma once
// The popular-pharmacy programme's service stood in on 127.0.0.1 (SOAP 1.1 RPC/encoded): it decodes
// each envelope (multi-reference objects, href/id, soapenc:Array), checks the credentials it was
// given, and answers with the programme's codes: a request 00S with each medicine 00SM unless its
// bar code is listed as refused, a confirmation 00A, a delivery with a linked coupon whose lines are
// separated by '@', a reversal with the code the test sets. Every call is recorded.

#include "pharmacy/farmaciapopular/soap_rpc.h"
#include "support/https/https_standin.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace qvrtest {

struct ChamadaFP {
    QString operacao;
    farmacia::popular::ObjetoFP in0;
    farmacia::popular::ObjetoFP in1;
    std::string corpo;
};

class StandinFP {
public:
    explicit StandinFP(QString ns = QStringLiteral("urn:farmaciapopular-ws"));
    ~StandinFP();
    void start();
    void stop();
    QString url() const;

    // The credentials it accepts (a mismatch answers the request with "99S").
    void credenciais(const QString& usuarioFarmacia, const QString& senhaFarmacia);
    void recusarMedicamento(const QString& codigoBarra);
    void codigoConfirmacao(const QString& codigo);
    void codigoEstorno(const QString& codigo);
    void cupomVinculado(const QString& cupom);
    void numeroAutorizacao(const QString& numero);
    void falhar(bool sim);  // every call answers a SOAP fault
    // The next `n` calls are taken (recorded, and for the programme done) and their answers lost:
    // the connection is closed without one.
    void perderRespostas(int n);
    // Answers as if meant for another request: the request's and the confirmation's answers carry
    // this request code (empty: the one asked), and the request's medicines come in reverse order.
    void outraSolicitacao(const QString& codigo);
    void medicamentosTrocados(bool sim);

    std::vector<ChamadaFP> chamadas() const;

private:
    StandinReply atender(const StandinRequest& r);
    QString ns_;
    std::unique_ptr<HttpsStandin> servidor_;
    mutable std::mutex trava_;
    QString usuario_, senha_;
    QStringList recusados_;
    QString confirmacao_ = QStringLiteral("00A");
    QString estorno_ = QStringLiteral("00E");
    QString cupom_ = QStringLiteral("FARMACIA POPULAR@  AUTORIZACAO 0000123@ OBRIGADO");
    QString autorizacao_ = QStringLiteral("0000123");
    bool falhar_ = false;
    int perder_ = 0;
    QString outraSolicitacao_;
    bool trocados_ = false;
    std::vector<ChamadaFP> chamadas_;
};

}  // namespace qvrtest
