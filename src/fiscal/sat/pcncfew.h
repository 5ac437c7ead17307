#pragma once
// TCFeW (unit pcnCFeW): writes a CF-e in the application form (what the commercial application sends
// to the SAT device) or in the complete form (every element of an issued coupon). Data problems never
// raise: each becomes an alert and every value is written whole; GerarXml is true when none arose.
// TCFeEscritorBase holds what the sale and the cancellation writers share.

#include "fiscal/framework/gerador.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/sat/pcncfe.h"

#include <memory>

class TSignature;

namespace pcnCFeW {

class TGeradorOpcoes {
public:
    bool AjustarTagNro = true;
    bool GerarTagIPIparaNaoTributado = true;
    bool GerarTXTSimultaneamente = false;
    bool NormatizarMunicipios = false;
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
};

// Field helpers over one generator; occurrence 0 leaves an empty value out, 1 writes it empty.
class TCFeEscritorBase {
public:
    TCFeEscritorBase();
    virtual ~TCFeEscritorBase();
    TGerador &Gerador() { return *FGerador; }
    TGeradorOpcoes &Opcoes() { return FOpcoes; }
    bool ApenasTagsAplicacao = false;

protected:
    void grupo(const QString &tag, const char *id = "");
    void str(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc = "");
    void strOrig(const char *id, const char *tag, int min, int max, int occ, const QString &v, const char *desc = "");
    void num(const char *id, const char *tag, int min, int max, int occ, qint64 v, const char *desc = "");
    void dec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const Currency &v,
             const char *desc = "");
    void data(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ, const TDateTime &v,
              const char *desc = "");
    void alerta(const char *id, const char *tag, const char *desc, const QString &msg);
    // Street number: one or two digits padded to three when AjustarTagNro is on.
    void nro(const char *id, int min, int max, int occ, const QString &v);
    // The CNPJ/CPF rule of the coupon (zero filling on).
    void cnpjcpf(const char *idCnpj, const char *idCpf, const QString &v, bool obrigatorio);
    // The observation list check shared by both documents: count, xCampo length and emptiness.
    void conferirObsFisco(const char *id, const pcnCFe::TobsFiscoCollection &lista);
    void obsFiscoGrupo(const char *idGrupo, const char *idTexto, const pcnCFe::TobsFiscoCollectionItem &o);
    // Appends the signature group when the option allows it.
    void assinatura(TSignature &sig, const QString &id, bool identar);

    std::unique_ptr<TGerador> FGerador;
    TGeradorOpcoes FOpcoes;
};

} // namespace pcnCFeW

class TCFeW : public pcnCFeW::TCFeEscritorBase {
public:
    explicit TCFeW(pcnCFe::TCFe *cfe);
    bool GerarXml(bool apenasTagsAplicacao);
    QString ObterNomeArquivo() const;
    pcnCFe::TCFe &CFe() { return *FCFe; }

private:
    void GerarIde();
    void GerarEmit();
    void GerarDest();
    void GerarEntrega();
    void GerarDet();
    void GerarProd(pcnCFe::TDetCollectionItem &d);
    void GerarImposto(pcnCFe::TDetCollectionItem &d);
    void GerarICMS(const pcnCFe::TICMS &icms);
    void GerarISSQN(const pcnCFe::TISSQN &iss);
    void GerarPIS(const pcnCFe::TPIS &pis);
    void GerarPISST(const pcnCFe::TPISST &st);
    void GerarCOFINS(const pcnCFe::TCOFINS &c);
    void GerarCOFINSST(const pcnCFe::TCOFINSST &st);
    void GerarTotal();
    void GerarPagto();
    void GerarInfAdic();
    bool completo() const { return !ApenasTagsAplicacao; }

    pcnCFe::TCFe *FCFe;
};
