#pragma once
// Fixed-width records as data. A field is {start, length, format, source, condition}; a record is a
// list of fields that covers its width exactly. The one formatter pads and cuts as the layouts say
// (a value longer than its field keeps its first characters); a field marked strict refuses a value
// that does not fit, naming the title, the field and the value, instead of cutting it.
//
// A remittance is one run (ExecucaoRemessa) holding its entries, sequences and totals, and a return
// read is one LeituraRetorno holding its width, accepted banks, the file's beneficiary and the notices
// of what it skipped or mended: nothing of either is kept on the bank object.

#include "banking/core/modelo/enums.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/exception.h"
#include "platform/funcaoleve.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <utility>
#include <vector>

class RIDOzBancoClass;
class RIDOzBoleto;
class RIDOzCedente;
class RIDOzTitulo;
class ExecucaoRemessa;

// A value that does not fit its field, or a record that is not what its layout declares.
class ERegistroCnab : public Exception {
public:
    using Exception::Exception;
};

enum class FormatoCampo {
    Zeros,          // right-aligned, "0" on the left
    Brancos,        // left-aligned, blanks on the right
    Direita,        // right-aligned, blanks on the left
    ZerosDireita,   // left-aligned, "0" on the right
};

// The field notation: always the FIRST `tamanho` characters of a longer value.
QString FormatarCampo(const QString &valor, int tamanho, FormatoCampo formato);

struct ContextoRegistro {
    const RIDOzBancoClass &banco;
    const RIDOzBoleto &boleto;
    const RIDOzCedente &cedente;
    const RIDOzTitulo *titulo;  // none for headers and trailers
    ExecucaoRemessa &execucao;
    int numeroRemessa;
};

using FonteCampo = FuncaoLeve<QString(const ContextoRegistro &)>;
using CondicaoCampo = FuncaoLeve<bool(const ContextoRegistro &)>;

struct CampoRegistro {
    int inicio = 1;
    int tamanho = 1;
    FormatoCampo formato = FormatoCampo::Brancos;
    QString nome;
    FonteCampo fonte;          // none: the field is filled by its format alone
    CondicaoCampo condicao;    // none: always; false: the field is written empty (filled)
    bool estrito = false;      // refuse a value longer than the field

    int fim() const { return inicio + tamanho - 1; }
};

// Shorthands for declaring fields.
CampoRegistro Fixo(int inicio, int tamanho, const QString &texto);
CampoRegistro Brancos(int inicio, int tamanho);
CampoRegistro Zeros(int inicio, int tamanho);
CampoRegistro Numerico(int inicio, int tamanho, const QString &nome, FonteCampo fonte, bool estrito = false);
CampoRegistro Texto(int inicio, int tamanho, const QString &nome, FonteCampo fonte);

struct RegistroCnab {
    QString nome;
    int largura = 400;
    bool maiusculas = false;   // the whole record upper-cased (a to z only)
    QList<CampoRegistro> campos;
    CondicaoCampo escrever;    // none: always; false: the record is left out

    // Fields contiguous from 1, no overlap, exact width; the first fault as text, empty when sound.
    QString conferir() const;
    // Builds the record; raises ERegistroCnab for a strict field that does not fit.
    QString montar(const ContextoRegistro &ctx) const;
};

// Money in cents as the records write it: exact, halves to even (never through a formatted text).
qint64 EmCentavos(Currency valor);
QString TextoCentavos(Currency valor);

// Identification of a title in messages: its position and its document number.
QString IdentificarTitulo(const RIDOzTitulo *titulo, int indice);

class ExecucaoRemessa {
public:
    explicit ExecucaoRemessa(TDateTime agora) : m_agora(agora) {}

    TDateTime Agora() const { return m_agora; }
    QStringList &Entradas() { return m_entradas; }
    const QStringList &Entradas() const { return m_entradas; }
    // Entries so far plus one: the sequence of a CNAB 400 record about to be added.
    int ProximaLinha() const { return static_cast<int>(m_entradas.size()) + 1; }
    // A running sequence kept by the run (CNAB 240 segments of a batch).
    int ProximoSequencial() { return ++m_sequencial; }
    int Sequencial() const { return m_sequencial; }
    // Index of the title being written (0-based), -1 outside the details.
    int IndiceTitulo = -1;
    // The sequence of a title's k-th record (1-based) when every title writes the same number of
    // records after `antes` leading ones: antes + index x records + k.
    int SequenciaDoTitulo(int registrosPorTitulo, int k, int antes = 1) const
    {
        return antes + IndiceTitulo * registrosPorTitulo + k;
    }

    // The number of the remittance being written (detail records and trailers that repeat it).
    int NumeroRemessa = 0;
    int QtdRegsLote = 0;
    int QtdRegsCobranca = 0;
    Currency VlrRegsCobranca;
    struct TotalCarteira { int quantidade = 0; Currency valor; };
    QMap<QString, TotalCarteira> PorCarteira;

    // Counts a title into the batch totals and its portfolio.
    void ContarTitulo(const RIDOzTitulo &titulo);
    // Rewrites, in every entry line, the `tamanho` characters at `inicio` that read `marcador` with the
    // line's own sequence (1-based over all lines), zero-filled: placeholders numbered at the end.
    void RenumerarMarcadores(int inicio, int tamanho, const QString &marcador);

private:
    TDateTime m_agora;
    QStringList m_entradas;
    int m_sequencial = 0;
};

// The beneficiary as a return file states it, kept apart from the configured one.
struct CedenteArquivo {
    QString Nome, CNPJCPF, CodigoCedente, Convenio, Agencia, AgenciaDigito, Conta, ContaDigito;
    RIDOzPessoa TipoInscricao = pJuridica;
    bool lido = false;
    // The file states the account with its digit and a beneficiary code made of them: a take-over
    // keeps both, not the code alone.
    bool ContaComCodigo = false;
};

// The lines of a return file. A file of plain ASCII (what banks send) keeps its bytes and a range a
// line, each line made into text when a reader asks for it (the last one asked and the header kept
// at hand): a whole file turned into text at once took twice its size of fresh memory before the
// first title was read. Any other file is decoded whole. Lines past the layout's width are cut or
// dropped, and shorter ones completed with blanks, by Ajustar.
class LinhasRetorno {
public:
    LinhasRetorno() = default;
    explicit LinhasRetorno(QStringList linhas) : m_texto(std::move(linhas)), m_decodificadas(true) {}
    // Lines of ASCII bytes, each (start, length) within them.
    LinhasRetorno(QByteArray bytes, std::vector<std::pair<qsizetype, qsizetype>> faixas)
        : m_bytes(std::move(bytes)), m_faixas(std::move(faixas)) {}

    qsizetype size() const { return m_decodificadas ? m_texto.size() : static_cast<qsizetype>(m_faixas.size()); }
    bool isEmpty() const { return size() == 0; }
    QString operator[](qsizetype i) const;
    QString at(qsizetype i) const { return (*this)[i]; }
    QString value(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : QString(); }
    // Drops the blank lines at the end.
    void SemBrancosNoFim();
    // The first line after the header (0-based) that does not open with the header's first `n`
    // characters, lines left empty skipped; -1 when every one does. Read from the bytes, undecoded.
    qsizetype OutroInicioQueOCabecalho(qsizetype n) const;
    // CNAB 400: the first title record ("1") whose beneficiary's CPF or CNPJ (type "01" or "02" at
    // 2-3, digits at 4-17) is not the one the first such record states, with that first record's
    // index in `primeira`; -1 when they all state one (or none states any).
    qsizetype OutraInscricaoNosTitulos(qsizetype *primeira) const;
    // Each line to `largura`: a shorter one completed with blanks, a longer one cut when only blanks
    // pass the width and dropped (left empty, noted in `avisos`) otherwise; the notices of how many.
    void Ajustar(int largura, QStringList &avisos);

private:
    QString decodificar(qsizetype i) const;

    QStringList m_texto;
    bool m_decodificadas = false;
    QByteArray m_bytes;
    std::vector<std::pair<qsizetype, qsizetype>> m_faixas;
    int m_largura = 0;
    mutable QString m_cabecalho;
    mutable bool m_temCabecalho = false;
    mutable qsizetype m_indiceUltima = -1;
    mutable QString m_ultima;
};

class LeituraRetorno {
public:
    LeituraRetorno(RIDOzBoleto &boleto, LinhasRetorno linhas, TDateTime agora);
    ~LeituraRetorno();

    RIDOzBoleto &Boleto() const { return m_boleto; }
    const LinhasRetorno &Linhas() const { return m_linhas; }
    TDateTime Agora() const { return m_agora; }

    RIDOzLayoutRemessa Layout = c400;
    int Largura = 400;
    int TamanhoNossoNumero = 0;   // the width the file's nosso número is read with
    QList<int> BancosAceitos;
    CedenteArquivo Cedente;
    // What the header states of the file, for the component.
    TDateTime DataArquivo, DataCreditoLanc;
    int NumeroArquivo = 0;
    QStringList Avisos;
    // 1-based line being read, for messages.
    int LinhaAtual = 0;

    void Avisar(int linha, const QString &texto);
    // The notice of an occurrence code the bank's table lacks ("ocorrência NN desconhecida do banco,
    // lida como ..."), made once per code of the read: a file repeats its codes line after line.
    const QString &AvisoOcorrencia(const RIDOzBancoClass &banco, int codigo, RIDOzTipoOcorrencia tipo);
    const QString &AvisoOcorrencia(const RIDOzBancoClass &banco, const QString &codigo, RIDOzTipoOcorrencia tipo);
    // The text of a field (`chave` names it, one per field of a layout), the same text as the same
    // field's of the title before when both read alike: a file's titles mostly repeat their agency,
    // carteira, codes and motives, and each text kept a title is memory the read must fill.
    QString TextoDoCampo(const void *chave, QStringView valor);
    // A title's motive lists shared with those of the title before when they are alike.
    void CompartilharMotivos(RIDOzTitulo &t);
    // The characters a title's motives are read from (its occurrence and motive slots), as a key.
    struct ChaveLinha {
        char16_t c[24] = {};
        int n = 0;
        ChaveLinha &Juntar(QStringView v)
        {
            for (const QChar ch : v)
                if (n < 24) c[n++] = ch.unicode();
            return *this;
        }
        bool operator<(const ChaveLinha &o) const
        {
            return std::lexicographical_compare(c, c + n, o.c, o.c + o.n);
        }
    };
    // The motive lists made earlier in the read for a line with the same key, or none; a reader that
    // finds them gives the title those (shared) instead of reading and describing each motive again.
    const std::pair<QStringList, QStringList> *MotivosGuardados(const ChaveLinha &chave) const;
    void GuardarMotivos(const ChaveLinha &chave, const RIDOzTitulo &t);
    // Gives the title the lists found (after any it has).
    static void DarMotivos(const std::pair<QStringList, QStringList> &motivos, RIDOzTitulo &t);
    // A text the read makes from two numbers (a motive's description from the occurrence and its
    // code), made once in the read for each place that asks (`sitio`) and pair of numbers.
    template <class F>
    QString TextoGuardado(const void *sitio, int a, int b, F &&fazer)
    {
        const auto chave = std::make_tuple(sitio, a, b);
        auto it = m_guardados.find(chave);
        if (it == m_guardados.end()) it = m_guardados.emplace(chave, fazer()).first;
        return it->second;
    }
    // A new title owned by this read until the whole file is read.
    RIDOzTitulo *NovoTitulo();
    RIDOzTitulo *UltimoTitulo() const;
    // Drops the last title (one that failed to be read), so later complements cannot fill it.
    void DescartarUltimoTitulo();
    std::vector<std::unique_ptr<RIDOzTitulo>> EntregarTitulos();
    // A failure reported once the whole file is read: the titles read stay with the component.
    QString FalhaTitulos;
    int TotalTitulos() const { return static_cast<int>(m_titulos.size()); }

    // Readers of fields: ddmmyy with a two-digit-year window on the read's clock, ddmmyyyy, cents.
    TDateTime DataDDMMAA(QStringView texto) const;
    static TDateTime DataDDMMAAAA(QStringView texto);
    static Currency Centavos(QStringView texto);
    static int Inteiro(QStringView texto, int padrao = 0);

private:
    RIDOzBoleto &m_boleto;
    LinhasRetorno m_linhas;
    TDateTime m_agora;
    int m_anoRelogio;
    std::vector<std::unique_ptr<RIDOzTitulo>> m_titulos;
    struct AvisoLido {
        RIDOzTipoOcorrencia tipo;
        QString texto;
    };
    QHash<int, AvisoLido> m_avisosPorCodigo;
    QHash<QString, AvisoLido> m_avisosPorTexto;
    struct UltimoTexto {
        const void *chave;
        QString texto;
    };
    std::vector<UltimoTexto> m_ultimos;
    std::size_t m_proximoTexto = 0;
    struct DataLida {
        qint64 numero = -1;
        TDateTime data;
    };
    mutable DataLida m_datas[4];
    mutable std::size_t m_proximaData = 0;
    QStringList m_motivos, m_descricoesMotivos;
    std::map<std::tuple<const void *, int, int>, QString> m_guardados;
    std::map<ChaveLinha, std::pair<QStringList, QStringList>> m_motivosGuardados;
};

// A field of a return detail, read and applied to the title (declared per layout).
// Vista: no text is made; the field's characters are in ValorLido::bruto, valid during the call
// (for a field read into a number or a code, not kept as text).
enum class LeituraCampo { Texto, Aparado, Digitos, Centavos, DataDDMMAA, DataDDMMAAAA, Inteiro, Vista };

struct ValorLido {
    QStringView bruto;   // the field as it stands in the line
    QString texto;
    Currency valor;
    TDateTime data;
    int inteiro = 0;
};

struct CampoRetorno {
    int inicio = 1;
    int tamanho = 1;
    LeituraCampo leitura = LeituraCampo::Aparado;
    bool senaoZero = false;   // apply only when the value is not zero (dates, numbers)
    FuncaoLeve<void(RIDOzTitulo &, const ValorLido &, LeituraRetorno &)> aplicar;
};

// Reads the declared fields of one line into a title.
void LerCampos(const QList<CampoRetorno> &campos, const QString &linha, RIDOzTitulo &titulo,
               LeituraRetorno &leitura);
