#pragma once
// The records of the slip engine: a title (one bank slip) with its payer, guarantor, occurrence,
// liquidation and PIX data, and the beneficiary. Setters keep the checks of the model (widths asked
// of the current bank, ABNT rounding of the face value, protest and negativation dates kept in step
// over Monday-Friday working days); a setter that refuses a value keeps the old one.

#include "banking/core/modelo/enums.h"
#include "banking/core/modelo/retornows.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/decimal.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

class RIDOzBoleto;
class RIDOzTitulo;

// Working days are Monday to Friday; there is no holiday calendar.
bool EhDiaUtil(TDateTime data);
TDateTime ProximoDiaUtil(TDateTime data);             // the day itself when it is a working day
TDateTime SomarDiasUteis(TDateTime data, int dias);   // each step to the next working day
int DiasUteisEntre(TDateTime de, TDateTime ate);       // working days after `de` up to `ate`
int DiasEntre(TDateTime de, TDateTime ate);            // whole days from `de` to `ate`

struct RIDOzSacadoAvalista {
    RIDOzPessoa Pessoa = pFisica;
    QString NomeAvalista, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email,
        Fone, InscricaoNr;
};

struct RIDOzSacado {
    RIDOzPessoa Pessoa = pFisica;
    RIDOzSacadoAvalista SacadoAvalista;
    QString NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email,
        Fone, Mensagem;

    // Payers are made a title at a time by a return that names them: carved from shared blocks as
    // the titles are.
    static void *operator new(std::size_t tamanho);
    static void operator delete(void *p, std::size_t tamanho) noexcept;

    QString Avalista() const { return SacadoAvalista.NomeAvalista; }
    void setAvalista(const QString &nome)
    {
        if (nome != SacadoAvalista.NomeAvalista) SacadoAvalista.NomeAvalista = nome;
    }
};

class RIDOzOcorrencia {
public:
    explicit RIDOzOcorrencia(const RIDOzTitulo *titulo) : m_titulo(titulo) {}
    RIDOzTipoOcorrencia Tipo = toRemessaRegistrar;
    RIDOzComplementoOcorrenciaOutrosDados ComplementoOutrosDados = TCompDesconto;
    // Computed through the current bank on each read.
    QString CodigoBanco() const;
    QString Descricao() const;

private:
    const RIDOzTitulo *m_titulo;
};

struct RIDOzTituloLiquidacao {
    int Banco = 0;
    QString Agencia, Origem, FormaPagto;
};

class RIDOzCedente;

struct RIDOzBoletoPIXQRCode {
    QString emv, url, txId;
    // The payload of a dynamic charge from the beneficiary of the title's component; raises
    // "URL e TXID é obrigatório!" or the builder's own error.
    void PIXQRCodeDinamico(const QString &url, const QString &txId, const RIDOzTitulo &titulo);
    // The same without raising: false, the code left as it was and `erro` holding that message.
    bool TentarPIXQRCodeDinamico(const QString &url, const QString &txId, const RIDOzTitulo &titulo, QString &erro);
};

struct RIDOzDadosNFe {
    QString ChaveNFe;
    TDateTime EmissaoNFe;
    QString NumNFe;
    Currency ValorNFe;
};

struct RIDOzPIXCedente {
    RIDOzPIXTipoChave TipoChavePIX = tchNenhuma;
    QString Chave;
};

struct RIDOzCedenteWS {
    QString ClientID, ClientSecret, KeyUser, Scope;
    bool IndicadorPix = false;
};

class RIDOzCedente {
public:
    explicit RIDOzCedente(RIDOzBoleto *boleto) : m_boleto(boleto) {}
    RIDOzCedente(const RIDOzCedente &) = default;
    RIDOzCedente &operator=(const RIDOzCedente &) = default;

    RIDOzBoleto *VIRaBoleto() const { return m_boleto; }

    QString Nome, FantasiaCedente, CodigoCedente, CodigoTransmissao, AgenciaDigito, ContaDigito,
        Modalidade, Convenio;
    RIDOzTipoCarteira TipoCarteira = tctSimples;
    RIDOzResponEmissao ResponEmissao = tbCliEmite;
    RIDOzCaracTitulo CaracTitulo = tcSimples;
    QString Logradouro, NumeroRes, Complemento, Bairro, Cidade, UF, CEP, Telefone;
    QString DigitoVerificadorAgenciaConta;
    RIDOzCedenteWS CedenteWS;
    RIDOzIdentDistribuicao IdentDistribuicao = tbClienteDistribui;
    QString Operacao;
    RIDOzPIXCedente PIX;
    unsigned char TipoDocumento = 1;

    QString Agencia() const { return m_agencia; }
    QString Conta() const { return m_conta; }
    QString CNPJCPF() const { return m_cnpjcpf; }
    RIDOzPessoaCedente TipoInscricao() const { return m_tipoInscricao; }
    // Numeric values are zero-filled (cut) to the current bank's agency / account width.
    void setAgencia(const QString &valor);
    void setConta(const QString &valor);
    // Validated as a CNPJ (company) or CPF (person) and stored with its mask; raises the validator's
    // message and keeps the old value when invalid.
    void setCNPJCPF(const QString &valor);
    void setTipoInscricao(RIDOzPessoaCedente tipo) { if (tipo != m_tipoInscricao) m_tipoInscricao = tipo; }

private:
    RIDOzBoleto *m_boleto;
    QString m_agencia, m_conta, m_cnpjcpf;
    RIDOzPessoaCedente m_tipoInscricao = pJuridica;
};

class RIDOzTitulo {
public:
    explicit RIDOzTitulo(RIDOzBoleto *boleto);
    // With the processing date given (a return read takes the clock once for all its titles).
    RIDOzTitulo(RIDOzBoleto *boleto, TDateTime processamento);
    RIDOzTitulo(const RIDOzTitulo &) = delete;
    RIDOzTitulo &operator=(const RIDOzTitulo &) = delete;
    // Titles come in batches of thousands (a return file has one per line) and go together: they
    // are carved from blocks of a few dozen, each block given back once its last title is gone.
    static void *operator new(std::size_t tamanho);
    static void operator delete(void *p, std::size_t tamanho) noexcept;

    RIDOzBoleto *VIRaBoleto() const { return m_boleto; }

    QString LocalPagamento;
    TDateTime DataDocumento;
    QString NumeroDocumento;
    QString EspecieDoc = QStringLiteral("DM");
    RIDOzAceiteTitulo Aceite = atNao;
    TDateTime DataProcessamento;
    QString NossoNumeroCorrespondente, UsoBanco;
    RIDOzCarteiraEnvio CarteiraEnvio = tceCedente;
    RIDOzCodigoDesconto CodigoDesconto = cdSemDesconto;
    RIDOzCodigoJuros CodigoMoraJuros = cjValorDia;
    RIDOzCodigoMulta CodigoMulta = cmValorFixo;
    RIDOzCodigoNegativacao CodigoNegativacao = cnNenhum;
    QString EspecieMod;
    QStringList Mensagem, Informativo;
    QString Instrucao1, Instrucao2, Instrucao3;
    // The payer (and guarantor), made on first use through the non-const accessor: a title read from
    // a return has none, and a title is kept a line of the file; read from a title without one, an
    // empty payer.
    RIDOzSacado &Sacado();
    const RIDOzSacado &Sacado() const;
    QString CodigoLiquidacao, CodigoLiquidacaoDescricao;
    QStringList Detalhamento;
    bool Verso = false;
    QString ArquivoLogoEmp, Competencia;
    RIDOzOcorrencia OcorrenciaOriginal{this};
    RIDOzTipoDesconto TipoDesconto = tdNaoConcederDesconto, TipoDesconto2 = tdNaoConcederDesconto,
                      TipoDesconto3 = tdNaoConcederDesconto;
    QStringList MotivoRejeicaoComando, DescricaoMotivoRejeicaoComando;
    TDateTime DataOcorrencia, DataCredito, DataAbatimento, DataDesconto, DataDesconto2, DataDesconto3,
        DataMoraJuros, DataMulta;
    QString OrgaoNegativador;
    TDateTime DataBaixa, DataLimitePagto;
    QString HoraBaixa;
    Currency ValorDespesaCobranca, ValorAbatimento, ValorDesconto, ValorDesconto2, ValorDesconto3,
        ValorMoraJuros, ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos, ValorPago, ValorRecebido;
    QString Referencia, Versao, SeuNumero;
    Decimal PercentualMulta;
    bool MultaValorFixo = false;
    Currency ValorDescontoAntDia;
    QString TextoLivre;
    RIDOzTipoImpressao TipoImpressao = tipNormal;
    QString LinhaDigitada;
    RIDOzTituloLiquidacao Liquidacao;
    RIDOzCaracTitulo CaracTitulo = tcSimples;
    TTipo_Pagamento TipoPagamento = tpAceita_Qualquer_Valor;
    int QtdePagamentoParcial = 0, QtdeParcelas = 0;
    Currency ValorMinPagamento, ValorMaxPagamento, PercentualMinPagamento, PercentualMaxPagamento;

    // Loads ArquivoLogoEmp into the picture when the file exists (false, picture unchanged, otherwise).
    bool CarregaLogoEmp(QImage &picture) const;

    // This title alone through the component's print engine and mail.
    void Imprimir();
    QString GerarPDF();
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &anexos, const QString &sCC,
                     bool enviaPDF, const QStringList *sMensagem = nullptr);

    const std::vector<std::unique_ptr<RIDOzDadosNFe>> &ListaDadosNFe() const { return m_nfes; }
    RIDOzDadosNFe *CriarNFeNaLista();
    // The PIX code of the slip, made on first use (taken from the bank's web answer when it has one).
    RIDOzBoletoPIXQRCode &QrCode();
    // Exists empty for the life of the title; built on first use, as nothing fills it here.
    const RIDOzBoletoRetornoWS &RetornoWeb() const;

    // Setters of the model.
    QString NossoNumero() const { return m_nossoNumero; }
    void setNossoNumero(const QString &valor);
    // The same with a width given by a return read (the file's width, not the bank object's).
    void setNossoNumeroComLargura(const QString &valor, int largura);
    QString Carteira() const { return m_carteira; }
    void setCarteira(const QString &valor);
    QString CodigoMora() const { return m_codigoMora; }
    void setCodigoMora(const QString &valor);
    QString CodigoGeracao() const { return m_codigoGeracao; }
    void setCodigoGeracao(const QString &valor);
    Currency ValorDocumento() const { return m_valorDocumento; }
    void setValorDocumento(Currency valor);
    TDateTime Vencimento() const { return m_vencimento; }
    void setVencimento(TDateTime valor);
    // Protest and negativation: a day count and a date kept in step from the due date.
    int DiasDeProtesto() const { return m_protesto.dias; }
    void setDiasDeProtesto(int dias) { mudarDias(m_protesto, dias); }
    TDateTime DataProtesto() const { return m_protesto.data; }
    void setDataProtesto(TDateTime data) { mudarData(m_protesto, data); }
    RIDOzTipoDiasIntrucao TipoDiasProtesto() const { return m_protesto.tipo; }
    void setTipoDiasProtesto(RIDOzTipoDiasIntrucao tipo) { mudarTipo(m_protesto, tipo); }
    int DiasDeNegativacao() const { return m_negativacao.dias; }
    void setDiasDeNegativacao(int dias) { mudarDias(m_negativacao, dias); }
    TDateTime DataNegativacao() const { return m_negativacao.data; }
    void setDataNegativacao(TDateTime data) { mudarData(m_negativacao, data); }
    RIDOzTipoDiasIntrucao TipoDiasNegativacao() const { return m_negativacao.tipo; }
    void setTipoDiasNegativacao(RIDOzTipoDiasIntrucao tipo) { mudarTipo(m_negativacao, tipo); }
    int Parcela() const { return m_parcela; }
    void setParcela(int parcela);
    int TotalParcelas() const { return m_totalParcelas; }
    void setTotalParcelas(int total);

private:
    struct Prazo {
        TDateTime data;
        int dias = 0;
        RIDOzTipoDiasIntrucao tipo = diCorridos;
    };
    void atualizarPrazo(Prazo &p) const;
    void mudarDias(Prazo &p, int dias);
    void mudarData(Prazo &p, TDateTime data);
    void mudarTipo(Prazo &p, RIDOzTipoDiasIntrucao tipo);
    bool carne() const;

    RIDOzBoleto *m_boleto;
    QString m_nossoNumero, m_carteira, m_codigoMora, m_codigoGeracao = QStringLiteral("2");
    Currency m_valorDocumento;
    TDateTime m_vencimento;
    Prazo m_protesto, m_negativacao;
    int m_parcela = 0, m_totalParcelas = 0;
    std::vector<std::unique_ptr<RIDOzDadosNFe>> m_nfes;
    std::unique_ptr<RIDOzSacado> m_sacado;
    // Made on first use, as the payer.
    std::unique_ptr<RIDOzBoletoPIXQRCode> m_qrCode;
    mutable std::unique_ptr<RIDOzBoletoRetornoWS> m_retornoWeb;
};

// The component's owning list of titles.
class TListadeBoletos {
public:
    int Count() const { return static_cast<int>(m_itens.size()); }
    RIDOzTitulo *operator[](int i) const { return m_itens.at(static_cast<size_t>(i)).get(); }
    RIDOzTitulo *Add(std::unique_ptr<RIDOzTitulo> t) { m_itens.push_back(std::move(t)); return m_itens.back().get(); }
    int IndexOf(const RIDOzTitulo *t) const;
    void Clear() { m_itens.clear(); }
    // The titles of a read, after those already in the list.
    void Assumir(std::vector<std::unique_ptr<RIDOzTitulo>> titulos)
    {
        if (m_itens.empty()) {
            m_itens = std::move(titulos);
            return;
        }
        m_itens.reserve(m_itens.size() + titulos.size());
        for (auto &t : titulos) m_itens.push_back(std::move(t));
    }

private:
    std::vector<std::unique_ptr<RIDOzTitulo>> m_itens;
};

struct RIDOzDataPeriodo {
    TDateTime DataInicio, DataFinal;
};

struct RIDOzArquivos {
    bool LogRegistro = false;
    QString PathGravarRegistro;
    void Assign(const RIDOzArquivos &o) { LogRegistro = o.LogRegistro; PathGravarRegistro = o.PathGravarRegistro; }
};

struct RIDOzWebService {
    QString VersaoDF = QStringLiteral("1.2");
};

// (Not the fiscal documents' TConfiguracoes: both live in one program, so the names differ.)
struct TConfiguracoesBoleto {
    RIDOzArquivos Arquivos;
    RIDOzWebService WebService;
};
