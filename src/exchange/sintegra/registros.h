#pragma once
// The records of the Sintegra tax file (the ICMS file of a period, fixed-width lines of 126
// characters), as values: one struct per line type, in the order of the published layout, and the
// component that holds a file's records until GeraArquivo writes them (escritor.cpp).
//
// Amounts, rates and quantities are exact decimals; dates are dates (a null date is day zero of the
// old date numbering, 30/12/1899, which is what D writes for it; D0 writes zeros).

#include "platform/decimal.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace sintegra {

enum class TVersaoValidador { vv523, vv524 };
enum class TVersaoEan { eanIndefinido, ean8, ean12, ean13, ean14 };
enum class TTipoReceita { trPropria, trTerceiros, trRessarcimento };

struct TRegistro10 {
    QString CNPJ, Inscricao, RazaoSocial, Cidade, Estado, Telefone;
    QDate DataInicial, DataFinal;
    QString CodigoConvenio, NaturezaInformacoes, FinalidadeArquivo;
};

struct TRegistro11 {
    QString Endereco, Numero, Complemento, Bairro, Cep, Responsavel, Telefone;
};

struct TRegistro50 {
    QString CPFCNPJ, Inscricao;
    QDate DataDocumento;
    QString UF, Modelo, Serie, Numero, Cfop, EmissorDocumento;
    Decimal ValorContabil, BasedeCalculo, Icms, Isentas, Outras, Aliquota;
    QString Situacao;
};

struct TRegistro51 {
    QString CPFCNPJ, Inscricao;
    QDate DataDocumento;
    QString Estado, Serie, Numero, CFOP;
    Decimal ValorContabil, ValorIpi, ValorOutras, ValorIsentas;
    QString Situacao;
};

struct TRegistro53 {
    QString CPFCNPJ, Inscricao;
    QDate DataDocumento;
    QString Estado, Modelo, Serie, Numero, CFOP, Emitente;
    Decimal BaseST, IcmsRetido, Despesas;
    QString Situacao, CodigoAntecipacao;
};

struct TRegistro54 {
    QString CPFCNPJ, Modelo, Serie, Numero, CFOP, CST;
    int NumeroItem = 0;
    QString Codigo, Descricao;
    Decimal Quantidade, Valor, ValorDescontoDespesa, BasedeCalculo, BaseST, ValorIpi, Aliquota;
};

struct TRegistro55 {
    QString CNPJ, Inscricao;
    QDate DataPagamento;
    QString UF, UFFavorecida;
    int Banco = 0, Agencia = 0;
    QString Numero;
    Decimal Valor;
    QDate Vencimento;
    QString MesAno, NumeroConvenio;
};

struct TRegistro56 {
    QString Cnpj, Modelo, Serie, Numero, Cfop, Cst;
    int NumeroItem = 0;
    QString Codigo, TipoOperacao, CnpjConcessionaria;
    Decimal Ipi;
    QString Chassi;
};

struct TRegistro60A {
    QDate Emissao;
    QString NumSerie, StAliquota;
    Decimal Valor;
};

struct TRegistro60D {
    QDate Emissao;
    QString NumSerie, Codigo;
    Decimal Quantidade, Valor, BaseDeCalculo;
    QString StAliquota;
    Decimal ValorIcms;
};

struct TRegistro60I {
    QDate Emissao;
    QString NumSerie, ModeloDoc, Cupom;
    int Item = 0;
    QString Codigo;
    Decimal Quantidade, Valor, BaseDeCalculo;
    QString StAliquota;
    Decimal ValorIcms;
};

struct TRegistro60M {
    // filled by the writer in the 5.2.4 grouping: the details of this printer and day
    std::vector<TRegistro60A> Regs60A;
    std::vector<TRegistro60D> Regs60D;
    std::vector<TRegistro60I> Regs60I;
    QDate Emissao;
    QString NumSerie;
    int NumOrdem = 0;
    QString ModeloDoc;
    int CooInicial = 0, CooFinal = 0, CRZ = 0, CRO = 0;
    Decimal VendaBruta, ValorGT;
};

struct TRegistro60R {
    QString MesAno, Codigo;
    Decimal Qtd, Valor, BaseDeCalculo;
    QString Aliquota;
};

struct TRegistro61 {
    QDate Emissao;
    QString Modelo, Serie, SubSerie;
    int NumOrdemInicial = 0, NumOrdemFinal = 0;
    Decimal Valor, BaseDeCalculo, ValorIcms, Isentas, Outras, Aliquota;
};

struct TRegistro61R {
    QString MesAno, Codigo;
    Decimal Qtd, Valor, BaseDeCalculo, Aliquota;
};

struct TRegistro70 {
    QString CPFCNPJ, Inscricao;
    QDate DataDocumento;
    QString UF, Modelo, Serie, SubSerie, Numero, Cfop;
    Decimal ValorContabil, BasedeCalculo, Icms, Isentas, Outras;
    QString CifFobOutros, Situacao;
};

struct TRegistro71 {
    QString CPFCNPJ, Inscricao;
    QDate DataDocumento;
    QString Modelo, Serie, SubSerie, Numero, UF, CPFCNPJNF, InscricaoNF;
    QDate DataNF;
    QString ModeloNF, SerieNF, NumeroNF, UFNF;
    Decimal ValorNF;
};

struct TRegistro74 {
    QDate Data;
    QString Codigo;
    Decimal Quantidade, ValorProduto;
    QString CodigoPosse, CNPJPossuidor, InscricaoPossuidor, UFPossuidor;
};

struct TRegistro75 {
    QDate DataInicial, DataFinal;
    QString Codigo, NCM, Descricao, Unidade;
    Decimal AliquotaIpi, AliquotaICMS, Reducao, BaseST;
};

struct TRegistro76 {
    QString CPFCNPJ, Inscricao;
    int Modelo = 0;
    QString Serie, SubSerie;
    int Numero = 0;
    QString Cfop;
    TTipoReceita TipoReceita = TTipoReceita::trPropria;
    QDate DataDocumento;
    QString Uf;
    Decimal ValorTotal, BasedeCalculo, Icms, Isentas, Outras;
    int Aliquota = 0;
    QString Situacao;
};

struct TRegistro77 {
    QString CPFCNPJ;
    int Modelo = 0;
    QString Serie, SubSerie;
    int Numero = 0;
    QString Cfop;
    TTipoReceita TipoReceita = TTipoReceita::trPropria;
    int NumeroItem = 0;
    QString Codigo;
    Decimal Quantidade, ValorServico, ValorDesconto, BaseDeCalculo;
    int Aliquota = 0;
    QString CNPJMF;
    int NumeroTerminal = 0;
};

struct TRegistro85 {
    QString Declaracao;
    QDate DataDeclaracao;
    QString NaturezaExportacao, RegistroExportacao;
    QDate DataRegistro;
    QString Conhecimento;
    QDate DataConhecimento;
    QString TipoConhecimento, Pais;
    QDate DataAverbacao;
    QString NumeroNotaFiscal;
    QDate DataNotaFiscal;
    QString Modelo, Serie;
};

struct TRegistro86 {
    QString RegistroExportacao;
    QDate DataRegistro;
    QString CPFCNPJ, Inscricao, UF, NumeroNotaFiscal;
    QDate DataDocumento;
    QString Modelo, Serie, Codigo;
    Decimal Quantidade, ValorUnitario, ValorTotalProduto;
    QString Relacionamento;
};

struct TRegistro88Ean {
    TVersaoEan VersaoEan = TVersaoEan::eanIndefinido;
    int64_t Codigo = 0;
    QString Descricao, Unidade, CodigoBarras;
};

struct TRegistro88EC {
    QString NomeContabilista, CPFContabilista, CRCContabilista, TelefoneContabilista, EmailContabilista;
    int AlteraContabilista = 0;
};

struct TRegistro88SF {
    QString NomeEmpresa, CNPJEmpresa, CPFTecnico, TelefoneEmpresa, EmailEmpresa;
    int AlteraEmpresa = 0;
};

struct TRegistro88C {
    QString CPFCNPJ, Modelo, Serie, Numero, CFOP;
    int NumeroItem = 0;
    QString Codigo;
    Decimal Quantidade, BaseST, ValorIcmsSTRepassar, ValorIcmsSTComplementar, BasedeCalculoRetencao,
        ValorParcelaImpostoRetido;
};

struct TRegistro88D {
    QString CPFCNPJ, Inscricao, UF, Modelo, Serie, Numero, EmissorDocumento;
    QDate DataDocumento, DataSaidaEntrada;
    QString CNPJLocalSaida, UFLocalSaida, IeLocalSaida, CNPJLocalEntrega, UFLocalEntrega, IeLocalEntrega;
};

struct TRegistro88E {
    QString CPFCNPJ, Inscricao, CodigoInformate, CodigoSefaz;
};

struct TRegistro88T {
    QString CPFCNPJ;
    QDate DataDocumento;
    QString UF, Modelo, Serie, Numero, EmissorDocumento, CifFob, CPFCNPJFrete, UFFrete, IeFrete;
    int Modal = 0;
    QString Placa1, UFPlaca1, Placa2, UFPlaca2, Placa3, UFPlaca3;
};

struct TRegistro88SP02 {
    QDate DataEstoque;
    QString CodProduto, Descricao, UnidadeMedida;
    Decimal Quantidade, ValorUnitario, ValorTotal;
    QString CodigoPosse, Cnpj, Ie, Uf;
};

struct TRegistro88SP03 {
    QString Cnpj, Ie;
    QDate DataRecebimento;
    QString Uf, Modelo, Serie, Numero, Cfop, Emitente;
    Decimal ValorTotal, BaseCalculo, ValorIcms, Isentas, Outras, Aliquota;
    QString Situacao, BeneficioFiscal;
    Decimal AliquotaInterna;
    QDate DataEmissao;
    QString MicroEmpresa;
};

struct TRegistro88STES {
    QString CNPJ;
    QDate DataInventario;
    QString CodigoProduto;
    Decimal Quantidade, VlrICMSST, VlrICMSOP;
};

struct TRegistro88STITNF {
    QString CNPJ, Modelo, Serie, Numero, CFOP, CST;
    int NumeroItem = 0;
    QDate DataEntrada;
    QString CodigoProduto;
    Decimal Quantidade, VlrProduto, ValorDesconto, BaseICMSOP, BaseICMSST, AliquotaICMSST, AliquotaICMSOP, VlrIPI;
    QString ChaveNFE;
};

// A list of one record type. 74, 75 and 88EAN keep one record per code (UnicoPorCodigo): the first
// added for a code wins, and Add answers that record's index. The codes are looked up through an
// index, not a scan of the list per record.
template <class R, bool UnicoPorCodigo>
struct CodigoDe {
    using tipo = int;
};
template <class R>
struct CodigoDe<R, true> {
    using tipo = std::remove_cvref_t<decltype(std::declval<R>().Codigo)>;
};

template <class R, bool UnicoPorCodigo = false>
class TRegistros {
public:
    using Codigo = typename CodigoDe<R, UnicoPorCodigo>::tipo;

    int Add(R r)
    {
        if constexpr (UnicoPorCodigo) {
            const int i = GetRegistroExiste(r.Codigo);
            if (i >= 0) return i;
            indice_.insert(r.Codigo, int(itens_.size()));
        }
        itens_.push_back(std::move(r));
        return int(itens_.size()) - 1;
    }
    // The index of the first record of that code, or -1.
    int GetRegistroExiste(const Codigo& codigo) const
        requires UnicoPorCodigo
    {
        if (indiceVelho_) reindexar();
        return indice_.value(codigo, -1);
    }
    int Count() const { return int(itens_.size()); }
    void Clear()
    {
        itens_.clear();
        indice_.clear();
        indiceVelho_ = false;
    }
    R& operator[](int i) { return itens_.at(size_t(i)); }
    const R& operator[](int i) const { return itens_.at(size_t(i)); }
    // The records themselves (the writer sorts some): the index is made again at the next look-up.
    std::vector<R>& Itens()
    {
        indiceVelho_ = true;
        return itens_;
    }
    const std::vector<R>& Itens() const { return itens_; }

private:
    void reindexar() const
        requires UnicoPorCodigo
    {
        indice_.clear();
        for (size_t i = 0; i < itens_.size(); ++i)
            if (!indice_.contains(itens_[i].Codigo)) indice_.insert(itens_[i].Codigo, int(i));
        indiceVelho_ = false;
    }
    std::vector<R> itens_;
    mutable QHash<Codigo, int> indice_;
    mutable bool indiceVelho_ = false;
};

// The records of one file and how it is written (escritor.cpp).
class RIDOzSintegra {
public:
    QString FileName;
    TVersaoValidador VersaoValidador = TVersaoValidador::vv524;
    static constexpr const char* Versao = "0.9.0a";
    bool Informa88SME = false, Informa88SMS = false, Informa88EAN = false, Informa88C = false, InformaSapiMG = false;

    TRegistro10 Registro10;
    TRegistro11 Registro11;
    TRegistro88EC Registro88EC;
    TRegistro88SF Registro88SF;

    TRegistros<TRegistro50> Registros50;
    TRegistros<TRegistro51> Registros51;
    TRegistros<TRegistro53> Registros53;
    TRegistros<TRegistro54> Registros54;
    TRegistros<TRegistro55> Registros55;
    TRegistros<TRegistro56> Registros56;
    TRegistros<TRegistro60M> Registros60M;
    TRegistros<TRegistro60A> Registros60A;
    TRegistros<TRegistro60D> Registros60D;
    TRegistros<TRegistro60I> Registros60I;
    TRegistros<TRegistro60R> Registros60R;
    TRegistros<TRegistro61> Registros61;
    TRegistros<TRegistro61R> Registros61R;
    TRegistros<TRegistro70> Registros70;
    TRegistros<TRegistro71> Registros71;
    TRegistros<TRegistro74, true> Registros74;
    TRegistros<TRegistro75, true> Registros75;
    TRegistros<TRegistro76> Registros76;
    TRegistros<TRegistro77> Registros77;
    TRegistros<TRegistro85> Registros85;
    TRegistros<TRegistro86> Registros86;
    TRegistros<TRegistro88Ean, true> Registros88Ean;
    TRegistros<TRegistro88C> Registros88C;
    TRegistros<TRegistro88D> Registros88D;
    TRegistros<TRegistro88E> Registros88E;
    TRegistros<TRegistro88T> Registros88T;
    TRegistros<TRegistro88SP02> Registros88SP02;
    TRegistros<TRegistro88SP03> Registros88SP03;
    TRegistros<TRegistro88STES> Registros88STES;
    TRegistros<TRegistro88STITNF> Registros88STITNF;

    // The first 60M of that printer and day (serial number compared exactly), or null.
    TRegistro60M* GetRegistro60M(const QString& numSerie, const QDate& emissao);

    // Empties every list; records 10, 11, 88EC and 88SF keep their values.
    void LimparRegistros();

    // Writes FileName whole, under a temporary name renamed at the end: a failure leaves no file
    // under that name (an older one stays as it was). The lists are emptied once writing started,
    // whether it ended well or not. Raises Exception with the message to show.
    void GeraArquivo();

    // A period too big to hold is written as its records come: AbreArquivo opens FileName (aside, as
    // GeraArquivo does) and writes 10 and 11; each Escreve writes its record at once, after the
    // lists of the types the file places before it; GeraArquivo then writes the lists left and the
    // trailer, counting the records written either way. A record of a type the file has already
    // passed raises Exception. The file stays aside until GeraArquivo ends well.
    void AbreArquivo();
    bool Aberto() const { return fluxo_ != nullptr; }
    void Escreve(const TRegistro50& r);
    void Escreve(const TRegistro54& r);
    void Escreve(const TRegistro61& r);

    RIDOzSintegra();
    ~RIDOzSintegra();
    RIDOzSintegra(const RIDOzSintegra&) = delete;
    RIDOzSintegra& operator=(const RIDOzSintegra&) = delete;

private:
    struct Fluxo;
    std::unique_ptr<Fluxo> fluxo_;
    void avancar(int secao);
    void escreverSecao(int secao);
};

}  // namespace sintegra
