#pragma once

// The base of one document kind's web services (CT-e, MDF-e) over the framework's SOAP call: the
// component and its settings, the SOAP header and body elements the kind declares, the service's
// status shown on the component while the call runs, its layout, the version of the data from the
// endpoint table, and what each service's Clear sets first.
//
// `Componente` gives SetStatus(TStatus) and LerVersaoDeParams(TLayout); `Ocioso` is its idle status.

#include "fiscal/framework/component/dfewebservice.h"

template <class Componente, class Configuracoes, class TStatus, TStatus Ocioso, class TLayout, TLayout LayoutInicial>
class TDFeWebServiceDocumento : public TDFeWebService {
public:
    void Clear() override
    {
        TDFeWebService::Clear();
        FPStatus = Ocioso;
        FPDFeOwner.SSL().SetUseCertificateHTTP(true);
    }

    TStatus Status() const { return FPStatus; }
    TLayout Layout() const { return FPLayout; }

protected:
    TDFeWebServiceDocumento(Componente &AOwner, Configuracoes &AConfiguracoes, const QString &ACabecalho,
                            const QString &ADados)
        : TDFeWebService(AOwner), FPComponente(AOwner), FPConfiguracoesDoc(AConfiguracoes)
    {
        FPHeaderElement = ACabecalho;
        FPBodyElement = ADados;
    }

    void InicializarServico() override
    {
        TDFeWebService::InicializarServico();
        FPComponente.SetStatus(FPStatus);
    }
    void FinalizarServico() override { FPComponente.SetStatus(Ocioso); }
    QString GerarVersaoDadosSoap() override
    {
        if (FPVersaoServico.isEmpty())
            FPVersaoServico = FPComponente.LerVersaoDeParams(FPLayout);
        return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
    }
    // What each service's Clear sets first: its status and layout, the prefixes of its request and
    // answer files.
    void Definir(TStatus AStatus, TLayout ALayout, const char *AArqEnv, const char *AArqResp)
    {
        FPStatus = AStatus;
        FPLayout = ALayout;
        FPArqEnv = QString::fromLatin1(AArqEnv);
        FPArqResp = QString::fromLatin1(AArqResp);
    }

    Componente &FPComponente;
    Configuracoes &FPConfiguracoesDoc;
    TStatus FPStatus = Ocioso;
    TLayout FPLayout = LayoutInicial;
};
