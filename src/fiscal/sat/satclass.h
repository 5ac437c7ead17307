#pragma once
// The driver layer between the SAT component and the device maker's library: RIDOzSATClass, one
// virtual operation per device command (the base serves no model and refuses every command), and
// the binding RIDOzSATDinamico that loads the maker's shared library and calls its sixteen
// exported functions. On x86-64 Linux the C and the standard calling conventions are one and the
// same, so both models use one binding and differ only in their model text.
//
// The binding is not thread-safe: the component calls it from its one worker thread.

#include "platform/devicelibrary.h"

#include <QByteArray>
#include <QString>

// What a driver reads of its owner at every call.
class RIDOzSATDono {
public:
    virtual ~RIDOzSATDono() = default;
    virtual QString NomeDLL() const = 0;
    virtual QByteArray codigoDeAtivacao() const = 0; // a secret: never logged
    virtual int numeroSessao() const = 0;
};

class RIDOzSATClass {
public:
    explicit RIDOzSATClass(RIDOzSATDono *dono);
    virtual ~RIDOzSATClass();

    const QString &ModeloStr() const { return fpModeloStr; }

    virtual void LoadDLLFunctions();
    virtual void UnLoadDLLFunctions();
    void Inicializar() { LoadDLLFunctions(); }
    void DesInicializar() { UnLoadDLLFunctions(); }

    virtual QByteArray AssociarAssinatura(const QByteArray &CNPJvalue, const QByteArray &assinaturaCNPJs);
    virtual QByteArray AtivarSAT(int subComando, const QByteArray &CNPJ, int cUF);
    virtual QByteArray AtualizarSoftwareSAT();
    virtual QByteArray BloquearSAT();
    virtual QByteArray CancelarUltimaVenda(const QByteArray &chave, const QByteArray &dadosCancelamento);
    virtual QByteArray ComunicarCertificadoICPBRASIL(const QByteArray &certificado);
    virtual QByteArray ConfigurarInterfaceDeRede(const QByteArray &dadosConfiguracao);
    virtual QByteArray ConsultarNumeroSessao(int cNumeroDeSessao);
    virtual QByteArray ConsultarSAT();
    virtual QByteArray ConsultarStatusOperacional();
    virtual QByteArray DesbloquearSAT();
    virtual QByteArray EnviarDadosVenda(const QByteArray &dadosVenda);
    virtual QByteArray ExtrairLogs();
    virtual QByteArray TesteFimAFim(const QByteArray &dadosVenda);
    virtual QByteArray TrocarCodigoDeAtivacao(const QByteArray &codigoDeAtivacaoOuEmergencia, int opcao,
                                              const QByteArray &novoCodigo);
    virtual QByteArray ConsultarUltimaSessaoFiscal();

protected:
    QString GetNomeDLL() const { return fpOwner->NomeDLL(); }
    QByteArray GetcodigoDeAtivacao() const { return fpOwner->codigoDeAtivacao(); }
    int GetnumeroSessao() const { return fpOwner->numeroSessao(); }
    [[noreturn]] void ErroAbstract(const char *operacao) const;
    // Finds one exported function; a reference already set is kept.
    void FunctionDetectLibSAT(const char *nome, void *&referencia);

    RIDOzSATDono *fpOwner;
    QString fpModeloStr;
    platform::DeviceLibrary FBiblioteca;
};

class RIDOzSATDinamico : public RIDOzSATClass {
public:
    // `stdcall` selects the model text only (see the unit's header).
    RIDOzSATDinamico(RIDOzSATDono *dono, bool stdcall);
    ~RIDOzSATDinamico() override;

    void LoadDLLFunctions() override;
    void UnLoadDLLFunctions() override;

    QByteArray AssociarAssinatura(const QByteArray &CNPJvalue, const QByteArray &assinaturaCNPJs) override;
    QByteArray AtivarSAT(int subComando, const QByteArray &CNPJ, int cUF) override;
    QByteArray AtualizarSoftwareSAT() override;
    QByteArray BloquearSAT() override;
    QByteArray CancelarUltimaVenda(const QByteArray &chave, const QByteArray &dadosCancelamento) override;
    QByteArray ComunicarCertificadoICPBRASIL(const QByteArray &certificado) override;
    QByteArray ConfigurarInterfaceDeRede(const QByteArray &dadosConfiguracao) override;
    QByteArray ConsultarNumeroSessao(int cNumeroDeSessao) override;
    QByteArray ConsultarSAT() override;
    QByteArray ConsultarStatusOperacional() override;
    QByteArray DesbloquearSAT() override;
    QByteArray EnviarDadosVenda(const QByteArray &dadosVenda) override;
    QByteArray ExtrairLogs() override;
    QByteArray TesteFimAFim(const QByteArray &dadosVenda) override;
    QByteArray TrocarCodigoDeAtivacao(const QByteArray &codigoDeAtivacaoOuEmergencia, int opcao,
                                      const QByteArray &novoCodigo) override;
    QByteArray ConsultarUltimaSessaoFiscal() override;

    // The sixteen exported names, in loading order (the last one is optional).
    static const char *const kFuncoes[16];

private:
    void *xFuncoes[16] = {};
};
