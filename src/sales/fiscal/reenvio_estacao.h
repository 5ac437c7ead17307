#pragma once
// The station's resend of the NFC-e without answer: every two minutes one pass on a thread of its
// own, with a connection cloned from the main one and a component of its own; one pass at a time in
// the process (a tick while one runs is skipped). The CNPJ is read on the main thread at the tick.

#include "sales/fiscal/reenvio_nfce.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class RIDOzNFe;

namespace VendaFiscal {

class TReenvioNFCeEstacao : public QObject {
public:
    using FabricaComponente = std::function<std::unique_ptr<RIDOzNFe>()>;
    // `cnpj`: the store's CNPJ now (empty: the station emits no NFC-e, the tick does nothing).
    TReenvioNFCeEstacao(QSqlDatabase principal, FabricaComponente componente, std::function<QString()> cnpj,
                        QObject* parent = nullptr);
    ~TReenvioNFCeEstacao() override;

    void Iniciar(int intervaloMs = 120000);
    // Starts a pass now; false when one is running or there is nothing to pass for.
    bool Passar();
    // Waits for the pass in flight.
    void Aguardar();
    // The last pass's outcome and its error outside the rows, if any.
    ResultadoReenvioNFCe Ultimo() const;
    QString UltimoErro() const;

private:
    QString conexao_;
    FabricaComponente componente_;
    std::function<QString()> cnpj_;
    QTimer timer_;
    std::thread passe_;
    std::atomic<bool> rodando_{false};
    mutable std::mutex estado_;
    ResultadoReenvioNFCe ultimo_;
    QString erro_;
};

}  // namespace VendaFiscal
