#pragma once
// The bank facade and the registry of banks. The registry is one table: member of RIDOzTipoCobranca
// -> bank class, identity (number, digit, name, correspondent) and factory; a member whose layouts are
// not built yet makes a bank that refuses slips and files, naming itself. The facade holds the one
// bank object of the component and forwards every operation to it; only the facade's own writes
// change that object.

#include "banking/core/bancoclass.h"
#include "platform/funcaoleve.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class RIDOzBoleto;

struct LinhaRegistroBanco {
    RIDOzTipoCobranca membro;
    const char *classe;
    const char *classeBase;   // the bank class it derives from, or nullptr
    int numero;
    int digito;
    const char *nome;
    int correspondente;
};

// The 54 rows, by ordinal.
const QList<LinhaRegistroBanco> &RegistroBancos();

// A bank class built in code for a member (replaces the registry's identity-only bank).
using FabricaBanco = FuncaoLeve<std::unique_ptr<RIDOzBancoClass>(RIDOzBanco *)>;
void RegistrarBanco(RIDOzTipoCobranca membro, FabricaBanco fabrica);
// Registers every bank class built in src/banking/banks (called once, before the first bank is made).
void RegistrarBancosConstruidos();
// The names of the banks whose classes are built, in the registry's order, as a shop's account names
// them: the member's words without "cob" ("Banco Do Brasil", "Caixa Sicob"); the account's bank is
// found again by that name (spaces and case aside).
QStringList NomesBancosConstruidos();
// The member an account's bank name selects: "cob" and the name without blanks, case aside; -1 none.
int TipoCobrancaDoNomeBanco(const QString &nomeBanco);
// What the slip of the account's bank cannot be printed without and the account lacks (the account's
// digit, a beneficiary code that fits, an agency or account within the bank's widths); none when the
// name is no built bank's or the account is whole.
std::optional<FaltaBeneficiario> FaltaNaContaDoBoleto(const QString &nomeBanco, const QString &agencia, const QString &conta,
                                                      const QString &digitoConta, const QString &codigoCedente);

class RIDOzBanco {
public:
    explicit RIDOzBanco(RIDOzBoleto *owner);
    ~RIDOzBanco();

    RIDOzBoleto *VIRaBoleto() const { return m_boleto; }
    RIDOzBancoClass *BancoClass() const { return m_banco.get(); }

    // Selects the bank (an out-of-range value, such as -1 from a name lookup, gives the bare class).
    void setTipoCobranca(int tipo);
    int TipoCobranca() const { return m_tipo; }
    // A bank made by the caller (tests declare their own banks this way).
    void setBancoClass(std::unique_ptr<RIDOzBancoClass> banco, int tipo);
    // The bank of a member, not yet installed; and the exchange of the installed one (a return read
    // that switches banks puts the old object back when the file fails).
    std::unique_ptr<RIDOzBancoClass> CriarBanco(int tipo);
    std::unique_ptr<RIDOzBancoClass> TrocarBanco(std::unique_ptr<RIDOzBancoClass> banco, int &tipo);

    int Numero() const { return m_banco->Numero(); }
    int Digito() const { return m_banco->Digito(); }
    QString Nome() const { return m_banco->Nome(); }
    int NumeroCorrespondente() const { return m_banco->NumeroCorrespondente(); }
    QStringList OrientacoesBanco() const { return m_banco->Perfil().OrientacoesBanco; }
    void setOrientacoesBanco(const QStringList &l) { m_banco->Perfil().OrientacoesBanco = l; }
    int TamanhoMaximoNossoNum() const { return m_banco->Perfil().TamanhoMaximoNossoNum; }
    void setTamanhoMaximoNossoNum(int v) { m_banco->Perfil().TamanhoMaximoNossoNum = v; }
    int TamanhoAgencia() const { return m_banco->Perfil().TamanhoAgencia; }
    int TamanhoConta() const { return m_banco->Perfil().TamanhoConta; }
    int TamanhoCarteira() const { return m_banco->Perfil().TamanhoCarteira; }
    int TamanhoNumeroDocumento() const { return m_banco->Perfil().TamanhoNumeroDocumento; }
    QString CodigosMoraAceitos() const { return m_banco->Perfil().CodigosMoraAceitos; }
    QString CodigosGeracaoAceitos() const { return m_banco->Perfil().CodigosGeracaoAceitos; }
    int LayoutVersaoArquivo() const { return m_banco->Perfil().LayoutVersaoArquivo; }
    void setLayoutVersaoArquivo(int v) { m_banco->Perfil().LayoutVersaoArquivo = v; }
    int LayoutVersaoLote() const { return m_banco->Perfil().LayoutVersaoLote; }
    void setLayoutVersaoLote(int v) { m_banco->Perfil().LayoutVersaoLote = v; }
    int CasasDecimaisMoraJuros() const { return m_banco->Perfil().CasasDecimaisMoraJuros; }
    void setCasasDecimaisMoraJuros(int v) { m_banco->Perfil().CasasDecimaisMoraJuros = v; }
    QString DensidadeGravacao() const { return m_banco->Perfil().DensidadeGravacao; }
    void setDensidadeGravacao(const QString &v) { m_banco->Perfil().DensidadeGravacao = v; }
    QString CIP;

    QString LocalPagamento() const;
    void setLocalPagamento(const QString &texto);

    // Forwarders.
    QString TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia t) const { return m_banco->TipoOcorrenciaToDescricao(t); }
    RIDOzTipoOcorrencia CodOcorrenciaToTipo(int c) const { return m_banco->CodOcorrenciaToTipo(c); }
    QString TipoOcorrenciaToCod(RIDOzTipoOcorrencia t) const { return m_banco->TipoOcorrenciaToCod(t); }
    virtual QString CompOcorrenciaOutrosDadosToDescricao(RIDOzComplementoOcorrenciaOutrosDados c) const
    { return m_banco->CompOcorrenciaOutrosDadosToDescricao(c); }
    virtual QString CompOcorrenciaOutrosDadosToCodigo(RIDOzComplementoOcorrenciaOutrosDados c) const
    { return m_banco->CompOcorrenciaOutrosDadosToCodigo(c); }
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia t, int c) const { return m_banco->CodMotivoRejeicaoToDescricao(t, c); }
    RIDOzTipoOcorrencia CodOcorrenciaToTipoRemessa(int c) const { return m_banco->CodOcorrenciaToTipoRemessa(c); }
    QString TipoOcorrenciaToCodRemessa(RIDOzTipoOcorrencia t) const { return m_banco->TipoOcorrenciaToCodRemessa(t); }
    QString CalcularDigitoVerificador(const RIDOzTitulo &t) const { return m_banco->CalcularDigitoVerificador(t); }
    QString CompletarNossoNumero(const QString &digitos) const { return m_banco->CompletarNossoNumero(digitos); }
    QString NossoNumeroDoContador(qint64 contador) const { return m_banco->NossoNumeroDoContador(contador); }
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nn, const QString &convenio) const
    { return m_banco->CalcularTamMaximoNossoNumero(carteira, nn, convenio); }
    QString MontarCampoCarteira(const RIDOzTitulo &t) const { return m_banco->MontarCampoCarteira(t); }
    QString MontarCampoNossoNumero(const RIDOzTitulo &t) const { return m_banco->MontarCampoNossoNumero(t); }
    QString MontarCampoCodigoCedente(const RIDOzTitulo &t) const { return m_banco->MontarCampoCodigoCedente(t); }
    QString MontarCodigoBarras(const RIDOzTitulo &t) const { return m_banco->MontarCodigoBarras(t); }
    QString MontarLinhaDigitavel(const QString &cb, const RIDOzTitulo *t) const { return m_banco->MontarLinhaDigitavel(cb, t); }
    QString CalcularNomeArquivoRemessa() const { return m_banco->CalcularNomeArquivoRemessa(); }
    bool ValidarDadosRetorno(const QString &ag, const QString &conta, bool valida, const QString &doc) const
    { return m_banco->ValidarDadosRetorno(ag, conta, valida, doc); }

    // The 47 digits of the digitable line of a barcode.
    QString ConverterCodigoBarrasITF25ParaLinhaDigitavel(const QString &codigoBarras) const;

private:
    RIDOzBoleto *m_boleto;
    std::unique_ptr<RIDOzBancoClass> m_banco;
    int m_tipo = cobNenhum;
    QString m_localPagamento;
};
