#pragma once
// TNFeEnvEvento: the event reception service. It signs each event of the component's batch over its
// infEvento, validates the batch and each detEvento, sends it, attaches to each event the answer of
// the same key, type and sequence, and saves the procEventoNFe of each registered event.

#include "fiscal/nfe/component/nfewebservices.h"
#include "fiscal/nfe/model/pcneventonfe.h"

#include <memory>

class TNFeEnvEvento : public TNFeWebService {
public:
    TNFeEnvEvento(RIDOzNFe &AOwner, TEventoNFe &AEvento);
    QString ClassName() const override { return QStringLiteral("TNFeEnvEvento"); }
    void Clear() override;

    qint64 idLote = 0;
    int cStat = 0;
    QString xMotivo;
    TpcnTipoAmbiente TpAmb = taHomologacao;
    QString CNPJ;
    QString IE;
    TRetEventoNFe &EventoRetorno() { return *FEventoRetorno; }
    TEventoNFe &Evento() { return FEvento; }
    // The signed events as sent (UTF-8), one per event of the batch.
    const QList<QByteArray> &EventosAssinados() const { return FAssinados; }

    // The procEventoNFe of a signed evento and the infEvento of its answer (UTF-8, with declaration).
    // The text without its leading XML declaration.
    static QByteArray SemDeclaracao(const QByteArray &AXML);
    static QByteArray MontarProcEvento(const QByteArray &AEventoAssinado, const QByteArray &AInfEventoRetorno,
                                       const QString &AVersao);

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;
    QString GerarPrefixoArquivo() override;

private:
    TEventoNFe &FEvento;
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
    TSchemaNFe FSchema = schErro;
    QList<QByteArray> FAssinados;
};
