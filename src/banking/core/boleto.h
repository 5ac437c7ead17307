#pragma once
// The slip component: owns the beneficiary, the bank facade, the configuration and the titles;
// writes the remittance file of the bank (one run, nothing written unless the whole file is built),
// reads the bank's return file (titles handed over only after the whole file was read, with the
// notices of what was skipped or mended), gives the standard messages, and hands printing and mail
// to a linked print engine and mail service (small interfaces; the clock is injectable).

#include "banking/core/banco.h"
#include "banking/core/boletofc.h"
#include "banking/core/modelo/titulo.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The largest return file read: a bank's return of a day is well under a megabyte (400 or 240
// bytes a slip), and what it is read into grows several times its size.
inline constexpr qint64 kTamanhoMaximoRetorno = 32 * 1024 * 1024;

class RIDOzBoleto;

// What the slip component needs of a mail service.
class ServicoEmailBoleto {
public:
    virtual ~ServicoEmailBoleto() = default;
    virtual void Clear() = 0;
    virtual void AddAddress(const QString &endereco) = 0;
    virtual void AddCC(const QString &endereco) = 0;
    virtual void setSubject(const QString &assunto) = 0;
    virtual bool IsHTML() const = 0;
    virtual void setBody(const QString &html) = 0;
    virtual void setAltBody(const QString &texto) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(const QString &caminho, const QString &descricao, bool inLine) = 0;
    virtual void Send() = 0;
};

struct RIDOzOcorrenciaRemessa {
    RIDOzTipoOcorrencia Tipo = toRemessaRegistrar;
    QString Descricao;
};

class RIDOzBoleto {
public:
    RIDOzBoleto();
    ~RIDOzBoleto();
    RIDOzBoleto(const RIDOzBoleto &) = delete;
    RIDOzBoleto &operator=(const RIDOzBoleto &) = delete;

    RIDOzBanco &Banco() { return *m_banco; }
    const RIDOzBanco &Banco() const { return *m_banco; }
    RIDOzCedente &Cedente() { return m_cedente; }
    const RIDOzCedente &Cedente() const { return m_cedente; }
    TConfiguracoesBoleto Configuracoes;
    TListadeBoletos &ListadeBoletos() { return m_titulos; }
    const TListadeBoletos &ListadeBoletos() const { return m_titulos; }
    TListaVIRaBoletoRetornoWS &ListaConsultaRetornoWeb() { return m_retornosWeb; }

    bool Homologacao = false;
    QString PrefixArqRemessa;
    QString NomeArqRemessa;
    QString DirArqRemessa;
    QString NomeArqRetorno;
    QString DirArqRetorno;
    int NumeroArquivo = 0;
    TDateTime DataArquivo;
    TDateTime DataCreditoLanc;
    bool LeCedenteRetorno = false;
    // With LeCedenteRetorno a file of another bank is read with the file's bank; false keeps the
    // configured bank whatever the flag, and such a file is refused naming the bank of its header
    // (a caller that states whose file it is).
    bool TrocaBancoPeloRetorno = true;
    // The largest return file read (a larger one is refused from its size); a measuring program
    // raises it, the desk keeps kTamanhoMaximoRetorno.
    qint64 LimiteRetorno = kTamanhoMaximoRetorno;
    RIDOzLayoutRemessa LayoutRemessa = c400;
    bool ImprimirMensagemPadrao = true;
    bool RemoveAcentosArqRemessa = false;
    bool LerNossoNumeroCompleto = false;

    // The print engine (not owned): linking it links the engine back to this component, and the
    // component going away drops the engine's link.
    RIDOzBoletoFCClass *VIRaBoletoFC() const { return m_boletoFC; }
    void setVIRaBoletoFC(RIDOzBoletoFCClass *motor);
    // The mail service (not owned).
    ServicoEmailBoleto *MAIL = nullptr;

    // The clock of records, names and two-digit years (tests set their own).
    std::function<TDateTime()> Relogio;
    TDateTime Agora() const;

    RIDOzTitulo *CriarTituloNaLista();
    RIDOzBoletoRetornoWS *CriarRetornoWebNaLista();
    int TotalListaRetornoWeb() const { return m_titulos.Count(); }
    const RIDOzBoletoRetornoWS &GetListaRetornoWeb(int indice) const { return m_titulos[indice]->RetornoWeb(); }

    // Print and PDF through the linked engine.
    QString GerarPDF(int indice = -1);
    // The PDF's bytes into the stream, written by the engine's stream output.
    void GerarPDF(int indice, QIODevice &destino);
    void Imprimir(int indice = -1);
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &anexos,
                     const QString &sCC, bool enviaPDF, const QStringList *sMensagem = nullptr);

    // Standard messages.
    QString GerarMensagemPadraoAbatimento(const RIDOzTitulo &t) const;
    QString GerarMensagemPadraoDataLimitePagamento(const RIDOzTitulo &t) const;
    QString GerarMensagemPadraoDesconto(RIDOzTipoDesconto tipo, const RIDOzTitulo &t, Currency valor, TDateTime data) const;
    QString GerarMensagemPadraoJuros(const RIDOzTitulo &t) const;
    QString GerarMensagemPadraoMulta(const RIDOzTitulo &t) const;
    QString GerarMensagemPadraoNegativacao(const RIDOzTitulo &t) const;
    QString GerarMensagemPadraoProtesto(const RIDOzTitulo &t) const;
    void AdicionarMensagensPadroes(const RIDOzTitulo &t, QStringList &linhas) const;
    static Currency CalcularPercentualValor(Currency valor, Decimal percentual);

    // The remittance: the file's bytes into the stream, and its name; or the file itself.
    QString GerarRemessaStream(int numeroRemessa, QIODevice &destino);
    QString GerarRemessa(int numeroRemessa);
    // The remittance text, lines ending in CR LF, in the single-byte code page.
    QByteArray MontarRemessa(int numeroRemessa);

    // The return file from the stream or from NomeArqRetorno / DirArqRetorno. A file past
    // LimiteRetorno is refused, naming the bound, before it is decoded.
    void LerRetorno(QIODevice *origem = nullptr);
    // What the last read skipped or mended, by line.
    const QStringList &AvisosRetorno() const { return m_avisos; }
    // The beneficiary the last file stated (taken over only with LeCedenteRetorno).
    const CedenteArquivo &CedenteDoArquivo() const { return m_cedenteArquivo; }

    void ChecarDadosObrigatorios() const;
    void EhObrigatorioAgencia() const;
    void EhObrigatorioAgenciaDV() const;
    void EhObrigatorioConta() const;
    void EhObrigatorioContaDV() const;
    void EhObrigatorioNomeBeneficiario() const;

    std::vector<RIDOzOcorrenciaRemessa> GetOcorrenciasRemessa() const;
    static RIDOzTipoCobranca GetTipoCobranca(int numeroBanco, const QString &carteira = {});

private:
    friend class RIDOzBoletoFCClass;
    QString nomeArquivoRemessa() const;
    // Keeps the file name in NomeArqRemessa when the bank names its files itself.
    void guardarNomeRemessa(const QString &caminho);
    LinhasRetorno decodificarRetorno(const QByteArray &bytes, QStringList &avisos) const;

    std::unique_ptr<RIDOzBanco> m_banco;
    RIDOzCedente m_cedente{this};
    TListadeBoletos m_titulos;
    TListaVIRaBoletoRetornoWS m_retornosWeb;
    QStringList m_avisos;
    CedenteArquivo m_cedenteArquivo;
    RIDOzBoletoFCClass *m_boletoFC = nullptr;
};
