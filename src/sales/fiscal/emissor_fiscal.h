#pragma once
// The station's fiscal emitter of the sale posting: whether it emits NFC-e or SAT coupons comes
// from the station's fiscal configuration run, and the sale's own NFC-e component is configured from
// the configuration in force (plus what the installation adds: CA bundle, endpoint table) the first
// time a sale needs it. The NFC-e of a sale is checked, numbered, built from the station's work rows
// and the parameters of the station in the current store (read again only when their row changed),
// signed and sent before the posting's transaction; a 539 (the number is held under another key) takes
// the next number, three rebuilds at most; every number taken keeps its journal row.

#include "sales/fiscal/leitura_nfce.h"
#include "sales/posting/lancamento.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class NotaFiscal;
class RIDOzNFe;
class RIDOzSAT;
class ERIDOzSATCupomRetido;
class RIDOzSATExtrato;
class RIDOzNFeDANFCeFortes;

namespace fiscalconfig {
struct ConfiguracaoFiscal;
}

namespace VendaFiscal {

inline const QString kJustificativaCancelamentoEstorno = QStringLiteral("Erro no preenchimento do NFCe");
inline const QString kMensagemSATAusente = QStringLiteral(
    "Não foi possível localizar o equipamento SAT.\rTente reiniciar o QVR, caso o problema persista tente reiniciar o "
    "seu equipamento SAT ou entre em contato com o suporte do QVR.");
inline const QString kMensagemSATNaoLancada = QStringLiteral("Venda SAT não foi lançada, tente novamente.");
constexpr int kReconstrucoes539 = 3;

class EmissorFiscalEstacao : public UFuncoesVendas::FiscalEmitter {
public:
    using AjusteInstalacao = std::function<void(RIDOzNFe&)>;
    explicit EmissorFiscalEstacao(AjusteInstalacao ajuste = {});
    // A component its owner configured (a station's own, or a test's against its stand-in), for the
    // station's parameters in the store given.
    explicit EmissorFiscalEstacao(RIDOzNFe& componente, int loja = 1);
    // A SAT component its owner started (a test's on the simulator).
    explicit EmissorFiscalEstacao(RIDOzSAT& sat, int loja = 1);
    ~EmissorFiscalEstacao() override;

    bool NFCeAtiva() const override;
    bool SATAtivo() const override;
    UFuncoesVendas::DocumentoFiscal EmitirNFCe(QSqlDatabase db,
                                               const UFuncoesVendas::PedidoDocumentoFiscal& pedido) const override;
    void DocumentoNaVenda(pgdireto::Lote& lote, const UFuncoesVendas::DocumentoFiscal& d, int numeroVenda) const override;
    void DocumentoGravado(QSqlDatabase db, const UFuncoesVendas::DocumentoFiscal& d, int numeroVenda) const override;
    QString DocumentoSemVenda(QSqlDatabase db, const UFuncoesVendas::DocumentoFiscal& d) const override;
    UFuncoesVendas::CancelamentoFiscal CancelarNFCe(QSqlDatabase db, int numeroVenda) const override;
    UFuncoesVendas::DocumentoFiscal EmitirSAT(QSqlDatabase db,
                                              const UFuncoesVendas::PedidoDocumentoFiscal& pedido) const override;
    UFuncoesVendas::CancelamentoFiscal CancelarSAT(QSqlDatabase db, int numeroVenda) const override;

    void ImprimirDocumento(QSqlDatabase db, int numero,
                           const std::function<bool(const QString&)>& pergunta) const override;
    // This station's NFC-e left open by a program that stopped while the authority answered, settled
    // now (at the program's start: no sale is being confirmed, so an authorised one no posted sale
    // holds is cancelled). The list for the operator; empty when nothing was open or the station
    // emits no NFC-e.
    QString LiquidarNFCeEstacao(QSqlDatabase db, int estacao) const;

    // The receipts, configured from the station's configuration in force (again after it changed;
    // a test places them).
    RIDOzSATExtrato& ExtratoSAT() const;
    RIDOzNFeDANFCeFortes& ReciboNFCe() const;

    // The station's SAT component, configured and started on first use and again after the
    // station's configuration changed (not while a command is out); throws when the station's
    // configuration has not been loaded yet or the device library cannot be loaded. The caller
    // holds the SAT lease (fiscalconfig::ArrendamentoSAT) while it talks to the device.
    RIDOzSAT& SAT() const;

    // The sale's NFC-e component, configured on first use and again whenever the station's
    // configuration was replaced; throws when it has not been loaded yet.
    RIDOzNFe& NFCe() const;

    // The store whose parameters the documents carry: the configuration's in force (its own
    // component), or the one given with the component.
    int Loja() const;

private:
    AjusteInstalacao ajuste_;
    mutable std::unique_ptr<RIDOzNFe> nfce_;
    RIDOzNFe* externo_ = nullptr;
    mutable std::unique_ptr<RIDOzSAT> sat_;
    // Shared, for their deleters: the two receipts' headers cannot meet in one unit.
    mutable std::shared_ptr<RIDOzSATExtrato> extrato_;
    mutable std::shared_ptr<RIDOzNFeDANFCeFortes> danfce_;
    // The configuration each of them was configured from.
    mutable std::shared_ptr<const fiscalconfig::ConfiguracaoFiscal> configSAT_, configExtrato_, configRecibo_, configNFCe_;
    RIDOzSAT* satExterno_ = nullptr;
    // The SAT coupon of a sale that was not posted, cancelled on the device now; the text names it
    // and its fate. Holds the lease.
    QString CancelarCupomSemVenda(QSqlDatabase db, const UFuncoesVendas::DocumentoFiscal& d) const;
    // The coupon the device holds for another sale (ERIDOzSATCupomRetido): cancelled on the device
    // after the operator's yes (pedido.pergunta). Empty when cancelled; else why nothing is sent.
    // Under the lease.
    QString CancelarCupomRetido(QSqlDatabase db, RIDOzSAT& sat, const UFuncoesVendas::PedidoDocumentoFiscal& pedido,
                                const ERIDOzSATCupomRetido& retido) const;
    // Coupons of this station left without their sale earlier (a failed cancellation, a program
    // stopped between the device's answer and the sale's commit): cancelled now; the text of the
    // first that cannot be, empty when none is left. One the device refuses past its time to cancel
    // stands without sale (SEM_VENDA), said in `aviso`, and holds nothing back. Under the lease.
    QString CancelarCuponsPendentes(QSqlDatabase db, int estacao, QString& aviso) const;
    int loja_ = 1;
    // The emitter's row as each connection last read it.
    mutable std::mutex emitentesMutex_;
    mutable std::map<QString, EmitenteLidoNFCe> emitentes_;
    // The sale read for a document that got no answer, kept for the contingency document of the same
    // posting (its connection, station and emission time), which is built from the same rows.
    struct LeituraSemResposta {
        QString conexao;
        int estacao = 0;
        QDateTime emissao;
        VendaLidaNFCe venda;
    };
    mutable std::optional<LeituraSemResposta> semResposta_;
    void GuardarSemResposta(QSqlDatabase db, const UFuncoesVendas::PedidoDocumentoFiscal& pedido,
                            const VendaLidaNFCe& v) const;
    // The NFC-e's steps (EmitirNFCe), over the state one document carries.
    struct EmissaoNFCe;
    void LerVendaDaEmissao(EmissaoNFCe& e) const;
    bool ConferirAntesDoNumero(EmissaoNFCe& e) const;
    bool LiquidarAbertasDaEstacao(EmissaoNFCe& e) const;
    void Numerar(EmissaoNFCe& e) const;
    void Gerar(EmissaoNFCe& e) const;
    void GuardarEmContingencia(EmissaoNFCe& e) const;
    bool AssinarEGuardar(EmissaoNFCe& e) const;
    void Enviar(EmissaoNFCe& e) const;
    bool AssentarResposta(EmissaoNFCe& e) const;
};

}  // namespace VendaFiscal
