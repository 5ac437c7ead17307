#pragma once
// The bank base class. A bank is a declaration over this one mechanism: a profile of constants, its
// check-digit rules, its free field, its records per layout (CNAB 400 / 240 and other widths), its
// return field maps and its code tables, plus named providers for the few Define... hooks that need a
// value of their own; only what needs code is a virtual override in a small subclass. The bare class
// (no bank selected) keeps the base behaviour of every operation.
//
// Bank objects keep no state of a file: counters and totals live in the run (ExecucaoRemessa), widths
// and the file's beneficiary in the read (LeituraRetorno); titles and the beneficiary are read-only
// to writers and readers.

#include "banking/core/calcdigito.h"
#include "banking/core/cnab/registro.h"
#include "banking/core/cnab/tabelas.h"
#include "banking/core/modelo/enums.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/funcaoleve.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <optional>

class RIDOzBanco;
class RIDOzBoleto;
class RIDOzCedente;
class RIDOzTitulo;

// What a beneficiary lacks for the bank's slips: the account's column that supplies it and the text.
struct FaltaBeneficiario {
    QString coluna, texto;
};

struct PerfilBanco {
    QString Classe = QStringLiteral("RIDOzBancoClass");
    int Numero = 0;
    int Digito = 0;
    QString Nome = QStringLiteral("Não definido");
    // The name the messages give a bank whose slip carries another's name (Bic's slip is Bradesco's):
    // empty, Nome.
    QString NomeMensagens;
    int NumeroCorrespondente = 0;
    // The bank numbers a return file of the bank may carry, for the component and the readers; empty:
    // the component takes its number and its correspondent, the readers its number alone.
    QList<int> NumerosRetorno;
    int TamanhoAgencia = 4;
    int TamanhoCarteira = 0;
    int TamanhoConta = 10;
    // What the bank's slip cannot be printed without: the account's digit (its free field carries
    // it), and a beneficiary code of at most these digits (0: any).
    bool DigitoContaNoBoleto = false;
    int TamanhoMaximoCodigoCedente = 0;
    int TamanhoMaximoNossoNum = 10;
    // The shop's title counter is written zero-filled to TamanhoMaximoNossoNum: the bank's number has
    // that fixed width and a shorter one is refused (see NossoNumeroDoContador).
    bool ContadorComZeros = false;
    int TamanhoNumeroDocumento = 15;
    QString CodigosMoraAceitos = QStringLiteral("12");
    QString CodigosGeracaoAceitos = QStringLiteral("0123456789");
    int LayoutVersaoArquivo = 0;
    int LayoutVersaoLote = 0;
    int CasasDecimaisMoraJuros = 2;
    int ModuloMultiplicadorInicial = 0;
    int ModuloMultiplicadorFinal = 0;
    int ModuloMultiplicadorAtual = 0;
    QString CodParametroMovimento;
    QString DensidadeGravacao;
    QStringList OrientacoesBanco;
};

// What a line of a return file is to the reader.
enum class TipoLinhaRetorno {
    Titulo,       // starts a new title (CNAB 400 "1", CNAB 240 segment T)
    Complemento,  // fills the last title (CNAB 240 segments U, Y ...)
    Transacao4,   // CNAB 400 "4": the bank's hook with the last title
    Ignorar,      // batch headers and trailers, skipped silently
    Desconhecida, // skipped and noted
};
using SeletorLinha = FuncaoLeve<TipoLinhaRetorno(const QString &linha)>;

// How the nosso número a return line gives maps back to the number the shop keeps for the title
// (the one its slips and remittances are built from): the bank's check digits after it dropped, a
// leading copy of the beneficiary's convênio dropped, then the number's own digits kept from the
// right (a prefix of year, byte or account before them). Unset: the number as read.
struct NossoNumeroRetorno {
    int digitosFinais = 0;     // check digits the bank writes after the number
    bool semConvenio = false;  // the number read begins with the convênio
    int guardar = 0;           // the number's own digits, from the right; 0: all that remain
    // The shop's number comes back in the title's correspondent field, the bank's own number in the
    // nosso número (a correspondent that numbers its titles itself).
    bool doCorrespondente = false;
    // The bank's own rule over the digits read, where the number's place in the field depends on the
    // beneficiary (its convênio) or on the title's product (its carteira as read); when set it
    // replaces the three above.
    FuncaoLeve<QString(const RIDOzBancoClass &, const QString &digitos, const QString &carteira)> regra = {};
    // The bank numbers every title itself (the remittance sends none): its number is never the
    // shop's, and a title comes back only by the document the remittance sent.
    bool peloDocumento = false;
};
// The rejection motives of a detail (codes and texts into the title).
using EstrategiaMotivos = FuncaoLeve<void(const RIDOzBancoClass &, const QString &linha, int codigoOcorrencia, RIDOzTitulo &)>;

// The records a bank writes and reads in one layout.
struct LayoutBanco {
    RIDOzLayoutRemessa layout = c400;
    int largura = 400;
    // A detail record wider than the layout (a key after position 400), checked against this width;
    // 0: the layout's.
    int larguraDetalhe = 0;
    bool escreve = false;   // declares its own detail records
    QList<RegistroCnab> cabecalho;   // empty: the generic header
    QList<RegistroCnab> detalhe;     // one or more records per title
    QList<RegistroCnab> rodape;      // empty: the generic trailer
    // Return reading; each empty (unset) part is the generic one of the layout.
    SeletorLinha seletor;
    QList<CampoRetorno> retornoDetalhe;      // positional fields of a title's line
    QList<CampoRetorno> retornoComplemento;  // positional fields of a complement line (CNAB 240)
    EstrategiaMotivos motivos;
    NossoNumeroRetorno nossoNumeroRetorno;
};

using ProvedorTexto = FuncaoLeve<QString(const RIDOzBancoClass &, const RIDOzTitulo *)>;
using ProvedorLinha = FuncaoLeve<QString(const RIDOzBancoClass &, const QString &linha)>;

struct DeclaracaoBanco {
    PerfilBanco perfil;
    // False for a member of the registry whose layouts are not built yet: it refuses slips and files.
    bool disponivel = true;
    std::optional<RegraDigito> digitoNossoNumero;
    ProvedorTexto campoLivre;          // the 25 digits of the barcode's free field
    ProvedorTexto documentoModulo;     // the digits the nosso número digit is computed over
    QList<LayoutBanco> layouts;
    std::shared_ptr<const TabelaCodigos> tabela;
    // Named providers of Define... hooks ("DefineEspecieDoc", "DefineTipoSacado", ...).
    QHash<QString, ProvedorTexto> provedores;
    // Hooks over a return line ("DefineSeuNumeroRetorno", "DefineNumeroDocumentoRetorno",
    // "DefinerCnpjCPFRetorno240", "DefineDataOcorrencia").
    QHash<QString, ProvedorLinha> provedoresLinha;
    // Numbers of the integer hooks, by name, or by name and layout ("DefinePosicaoNossoNumeroRetorno:c240"):
    // DefinePosicaoNossoNumeroRetorno, DefineTamanhoNossoNumeroRetorno, DefinePosicaoCarteiraRetorno,
    // DefineTamanhoContaRemessa, DefineTamanhoAgenciaRemessa.
    QHash<QString, int> inteiros;
};

class RIDOzBancoClass {
public:
    RIDOzBancoClass(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao = {});
    virtual ~RIDOzBancoClass();

    RIDOzBanco *VIRaBanco() const { return fpAOwner; }
    RIDOzBoleto &Boleto() const;
    const RIDOzCedente &Cedente() const;
    const DeclaracaoBanco &Declaracao() const { return *m_declaracao; }
    const LayoutBanco *Layout(RIDOzLayoutRemessa layout) const;
    RIDOzLayoutRemessa LayoutAtual() const;

    // Constants (read-only; the facade writes the few it may).
    PerfilBanco &Perfil() { return m_perfil; }
    const PerfilBanco &Perfil() const { return m_perfil; }
    int Numero() const { return m_perfil.Numero; }
    int Digito() const { return m_perfil.Digito; }
    QString Nome() const { return m_perfil.Nome; }
    // The bank a message is about (Nome, or the name of its own a correspondent bank declares).
    QString NomeNasMensagens() const { return m_perfil.NomeMensagens.isEmpty() ? m_perfil.Nome : m_perfil.NomeMensagens; }
    int NumeroCorrespondente() const { return m_perfil.NumeroCorrespondente; }
    // The bank numbers the component takes in a return header (the declared ones, else number and
    // correspondent).
    QList<int> NumerosRetorno() const;
    // The bank numbers the bank's readers take (`LeituraRetorno::BancosAceitos`): the declared ones,
    // else its number alone (a correspondent's file passes the component, not the reader).
    QList<int> NumerosRetornoLeitura() const;
    RIDOzCalcDigito &Modulo() const { return m_modulo; }
    // The title number the shop stored, as digits, for the nosso número a return file of the layout
    // gives (the layout's declared NossoNumeroRetorno).
    QString NossoNumeroDoTitulo(const QString &lido, RIDOzLayoutRemessa layout, const QString &carteira = {}) const;
    // The same for a title read from such a file, from the field the layout declares.
    QString NossoNumeroDoTitulo(const RIDOzTitulo &lido, RIDOzLayoutRemessa layout) const;
    // Refuses with a message naming the bank when its layouts are not built.
    void ExigirDisponivel() const;
    // Refuses, naming the title (none: the file), the field and the bank, a beneficiary agency or
    // account with more digits than the bank's width (a slip or a record never carries them cut);
    // for the slip (`doBoleto`) also a beneficiary without what the bank's slip needs (the account's
    // digit, a code that fits).
    void ConferirContaBeneficiario(const RIDOzTitulo *t, bool doBoleto = false) const;
    // The same as the field of the account (`contas`' column) and the text: none when whole.
    std::optional<FaltaBeneficiario> FaltaNoBeneficiario(bool doBoleto = true) const;
    // The interest of one day of delay as money, for the record fields that take an amount a day.
    // A title's interest figure is a rate a month with cjTaxaMensal or cjValorMensal (the slip's
    // text reads it "% ao mês" and the interest code says "2"): the amount is then value × rate ÷ 100
    // ÷ 30, the month counted as thirty days; with cjTaxaDiaria value × rate ÷ 100; otherwise the
    // figure is already the amount a day. Rounded to the cent, half up.
    static Currency ValorMoraJurosDia(const RIDOzTitulo &t);
    // The interest of a month of delay as money (thirty days), for the fields that take an amount a
    // month: value × rate ÷ 100 for a rate a month, thirty times the day's otherwise. Cent, half up.
    static Currency ValorMoraJurosMes(const RIDOzTitulo &t);
    // The interest as a rate a month, for the fields that take a percentage: the figure itself for a
    // rate a month, thirty times a rate a day, an amount a day as 30 × amount × 100 ÷ value (zero
    // without a value). Two decimals, half up.
    static Decimal TaxaMoraJurosMes(const RIDOzTitulo &t);

    // The operations, in slot order.
    virtual QString GetLocalPagamento() const;
    virtual QString CalcularFatorVencimento(TDateTime data) const;
    virtual QString CalcularDigitoCodigoBarras(const QString &digitos) const;
    virtual QString FormatarMoraJurosRemessa(int largura, const RIDOzTitulo &t) const;
    virtual QString DefineNumeroDocumentoModulo(const RIDOzTitulo &t) const;
    virtual QString ConverterDigitoModuloFinal() const;
    virtual QString DefineCampoLivreCodigoBarras(const RIDOzTitulo &t) const;
    virtual void ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const;
    virtual QString MontaInstrucoesCNAB400(const RIDOzTitulo &t, int numeroRegistro) const;
    virtual QString DefineEspecieDoc(const RIDOzTitulo &t) const;
    virtual QString DefineTipoSacado(const RIDOzTitulo &t) const;
    virtual QString DefineTipoSacadoAvalista(const RIDOzTitulo &t) const;
    virtual QString DefineTipoBoleto(const RIDOzTitulo &t) const;
    virtual QString InstrucoesProtesto(const RIDOzTitulo &t) const;
    virtual QString DefineCaracTitulo(const RIDOzTitulo &t) const;
    virtual QString DefineCodigoProtesto(const RIDOzTitulo &t) const;
    virtual QString DefineTipoDiasProtesto(const RIDOzTitulo &t) const;
    virtual QString DefineAceite(const RIDOzTitulo &t) const;
    virtual QString DefineCodigoMoraJuros(const RIDOzTitulo &t) const;
    virtual QString DefineDataMoraJuros(const RIDOzTitulo &t, const QString &formato) const;
    virtual QString DefineCodigoDesconto(const RIDOzTitulo &t) const;
    virtual QString DefineDataDesconto(const RIDOzTitulo &t, const QString &formato) const;
    virtual QString DefineCodigoMulta(const RIDOzTitulo &t) const;
    virtual QString DefineDataMulta(const RIDOzTitulo &t, const QString &formato) const;
    virtual QString DefineNossoNumeroRetorno(const QString &linha, const LeituraRetorno &leitura) const;
    virtual int DefineTamanhoContaRemessa() const;
    virtual int DefineTamanhoAgenciaRemessa() const;
    virtual int DefinePosicaoNossoNumeroRetorno() const;
    virtual int DefineTamanhoNossoNumeroRetorno() const;
    virtual int DefinePosicaoCarteiraRetorno() const;
    virtual QString DefineDataOcorrencia(const QString &linha) const;
    virtual QString DefineSeuNumeroRetorno(const QString &linha) const;
    virtual QString DefinerCnpjCPFRetorno240(const QString &linha) const;
    virtual QString DefineNumeroDocumentoRetorno(const QString &linha) const;
    virtual void DefineRejeicaoComplementoRetorno(const QString &linha, RIDOzTitulo &t) const;
    virtual void DefineCanalLiquidacaoRetorno240(const QString &linha, RIDOzTitulo &t) const;
    virtual QString DefineTipoInscricao() const;
    virtual QString DefineResponsEmissao() const;
    virtual QString DefineCampoConvenio(int largura) const;
    virtual QString DefineCampoDigitoAgencia() const;
    virtual QString DefineCampoDigitoConta() const;
    virtual QString DefineCampoDigitoAgenciaConta() const;
    virtual QString DefinePosicaoUsoExclusivo() const;
    virtual QString DefineCodBeneficiarioHeader() const;
    virtual QString DefineTipoDocumento() const;
    virtual QString DefineAceiteImpressao(const RIDOzTitulo &t) const;
    virtual void EhObrigatorioAgencia() const;
    virtual void EhObrigatorioAgenciaDV() const;
    virtual void EhObrigatorioConta() const;
    virtual void EhObrigatorioContaDV() const;
    virtual void EhObrigatorioNomeBeneficiario() const;
    virtual QString CalcularDigitoVerificador(const RIDOzTitulo &t) const;
    // The digits of a nosso número as typed, before the title stores them: a bank whose number
    // carries its check digit computes it for a number typed without it, and refuses, naming the
    // field, a number it cannot complete. The base keeps the digits as they are.
    virtual QString CompletarNossoNumero(const QString &digitos) const;
    // The nosso número a title takes from the shop's counter (the desk's next number for the
    // account), as the bank's layout carries it: the number itself, or zero-filled to the bank's
    // width where its profile says so.
    QString NossoNumeroDoContador(qint64 contador) const;
    virtual int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                             const QString &convenio) const;
    virtual QString TipoDescontoToString(RIDOzTipoDesconto tipo) const;
    virtual QString TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const;
    // The text a user reads for an occurrence: the bank's own, else one made from the occurrence
    // itself ("Outras ocorrências"); never the program's internal name.
    QString DescricaoOcorrenciaLida(RIDOzTipoOcorrencia tipo) const;
    // The notice of a return's occurrence code the bank's table lacks, naming what it was read as.
    QString AvisoOcorrenciaDesconhecida(const QString &codigo, RIDOzTipoOcorrencia tipo) const;
    virtual RIDOzTipoOcorrencia CodOcorrenciaToTipo(int codigo) const;
    virtual QString TipoOcorrenciaToCod(RIDOzTipoOcorrencia tipo) const;
    virtual QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const;
    virtual QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const;
    virtual QString CompOcorrenciaOutrosDadosToDescricao(RIDOzComplementoOcorrenciaOutrosDados c) const;
    virtual QString CompOcorrenciaOutrosDadosToCodigo(RIDOzComplementoOcorrenciaOutrosDados c) const;
    virtual RIDOzTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) const;
    virtual QString TipoOcorrenciaToCodRemessa(RIDOzTipoOcorrencia tipo) const;
    virtual QString MontarCodigoBarras(const RIDOzTitulo &t) const;
    virtual QString MontarCampoNossoNumero(const RIDOzTitulo &t) const;
    virtual QString MontarLinhaDigitavel(const QString &codigoBarras, const RIDOzTitulo *t) const;
    // Refuses, with a message saying why, a barcode that is not 44 digits closed by its own check
    // digit (position 5): the digitable line is built only from a whole barcode.
    void ConferirCodigoBarras(const QString &codigoBarras) const;
    virtual QString MontarCampoCodigoCedente(const RIDOzTitulo &t) const;
    virtual QString MontarCampoCarteira(const RIDOzTitulo &t) const;
    virtual void GerarRegistroHeader400(int numeroRemessa, ExecucaoRemessa &execucao) const;
    virtual QString GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const;
    virtual void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const;
    virtual QString GerarRegistroTransacao240(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const;
    virtual void GerarRegistroTrailler400(ExecucaoRemessa &execucao) const;
    virtual QString GerarRegistroTrailler240(ExecucaoRemessa &execucao) const;
    virtual void LerRetorno400(LeituraRetorno &leitura) const;
    virtual void LerRetorno240(LeituraRetorno &leitura) const;
    virtual void LerRetorno400Transacao4(RIDOzTitulo &t, const QString &linha, LeituraRetorno &leitura) const;
    virtual QString CalcularNomeArquivoRemessa() const;
    virtual bool ValidarDadosRetorno(const QString &agencia, const QString &conta, bool validaCodCedente,
                                     const QString &cnpjcpf) const;

    // True when the bank writes detail records in the layout (the bare class and unbuilt members do
    // not, and a remittance is refused before anything is written).
    virtual bool EscreveDetalhes(RIDOzLayoutRemessa layout) const;
    // The bank's own text refusing a remittance in a layout it does not write; empty for the generic one.
    virtual QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const;
    // True when the bank's file name routine keeps the name it builds in the component's NomeArqRemessa.
    virtual bool GuardaNomeArquivoRemessa() const;
    // Every record the bank declares, with its layout's width, for the structural check.
    QList<const RegistroCnab *> RegistrosDeclarados() const;
    // The generic records of the base (CNAB 400 header and trailer, CNAB 240 headers and trailers).
    static const QList<RegistroCnab> &RegistrosGenericos();
    // The generic pieces of the return readers, for banks that compose their own.
    static TipoLinhaRetorno SeletorGenerico(RIDOzLayoutRemessa layout, const QString &linha);
    static const QList<CampoRetorno> &CamposRetornoGenericos(RIDOzLayoutRemessa layout);
    static const QList<CampoRetorno> &CamposComplementoGenericos240();
    // CNAB 400: occurrence 19 answers the protest instruction at 295, others list up to five motives
    // at 319; CNAB 240: DefineRejeicaoComplementoRetorno.
    static void MotivosGenericos(const RIDOzBancoClass &banco, const QString &linha, int codigoOcorrencia, RIDOzTitulo &t);

protected:
    // A named provider of the declaration, when the bank declares one.
    const ProvedorTexto *Provedor(const char *nome) const;
    const ProvedorLinha *ProvedorDeLinha(const char *nome) const;
    // The declared number of an integer hook for the current layout, else `padrao`.
    int Inteiro(const char *nome, int padrao) const;
    ContextoRegistro Contexto(const RIDOzTitulo *t, ExecucaoRemessa &execucao, int numeroRemessa) const;
    QString Montar(const QList<RegistroCnab> &registros, const ContextoRegistro &ctx) const;
    // The code tables of the declaration, or an empty table.
    const TabelaCodigos &Tabela() const;

    RIDOzBanco *fpAOwner;

private:
    std::shared_ptr<const DeclaracaoBanco> m_declaracao;
    PerfilBanco m_perfil;
    mutable RIDOzCalcDigito m_modulo;
    // The hooks looked up by name, kept by the name's address: a return read asks for the same few on
    // every line, and each lookup by name made a text of it. The declaration never changes.
    struct InteiroLido {
        const char *nome;
        RIDOzLayoutRemessa layout;
        bool declarado;
        int valor;
    };
    mutable std::vector<InteiroLido> m_inteirosLidos;
    mutable std::vector<std::pair<const char *, const ProvedorLinha *>> m_provedoresLidos;
};
