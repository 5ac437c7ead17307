#pragma once
// A report: pages, bands and items over data views, laid out by the paginator into the page model.
// Bands print in the roles' order (page headers on every page, titles on the first, column headers
// before the first detail of each page, group headers and footers on a change of key, details and
// master-detail sub-details, the summary once, page footers at the foot of every page); page rules
// are predicates on the page number. Expressions join fields, Param.name (any case), Report values
// and 'texts' with "+"; a name the report does not know fails when the item is declared.

#include "codigos.h"
#include "fontes.h"
#include "modelo.h"

#include "platform/exception.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;

namespace report {

class ErroRelatorio : public Exception {
public:
    using Exception::Exception;
};

// The rows a band walks: field names and values, taken from a query or built by the caller.
// Sets a query to hand NUMERIC values as their text (the driver's default is a double), before it
// runs: what a report reads of money and quantities stays exact.
void PrepararConsultaExata(QSqlQuery& consulta);

// Where a view reads its rows in batches from (a statement read from the server): each call
// appends the next rows, none once the end is reached; reiniciar() goes back to the first row. The
// column names are known before the first batch.
class FonteLinhas {
public:
    virtual ~FonteLinhas() = default;
    virtual QStringList campos() const = 0;
    // Appends the next rows (at most a batch); false when none was left.
    virtual bool proximoLote(std::vector<QVector<QVariant>>& linhas) = 0;
    virtual void reiniciar() = 0;
    // Whether the rows handed over so far include the last one: the view then keeps what it holds
    // and asks for no more.
    virtual bool esgotada() const { return false; }
    // Lets go of what it holds on the server (its transaction, a connection of its own); a later
    // read starts again from the first row, the statement run again.
    virtual void liberar() {}
};

// Rows of a report. NUMERIC columns of a query hold exact Decimal values, never doubles.
// A view over a row source holds one batch at a time (and the row before it, for group breaks):
// walked from the start with disponivel(), as the layout does, it never holds the whole result;
// a row behind the batch held reads the source again from the start, and quantidade() reads it
// to its end once (nothing kept). The last batch stays held once the source says it was the last:
// rows that fit in one batch are read once for every pass over them.
class VisaoDados {
public:
    VisaoDados() = default;
    explicit VisaoDados(QStringList campos) : campos_(std::move(campos)) {}
    explicit VisaoDados(std::unique_ptr<FonteLinhas> fonte);
    // Every row of the query from its current position (the query is left at its end).
    static std::shared_ptr<VisaoDados> daConsulta(QSqlQuery& consulta);

    const QStringList& campos() const { return campos_; }
    int indice(const QString& campo) const;  // case-insensitive, -1 when missing
    void adicionar(QVector<QVariant> linha) { linhas_.push_back(std::move(linha)); }
    int quantidade() const;
    // Whether row i exists, read up to it when the view reads in batches.
    bool disponivel(int i) const;
    bool vazia() const { return !disponivel(0); }
    bool emLotes() const { return fonte_ != nullptr; }
    // Once the outputs are done: the source lets go of the server; a later read runs it again.
    void liberar();
    const QVector<QVariant>& linha(int i) const;
    QVariant valor(int linha, const QString& campo) const;

private:
    QStringList campos_;
    mutable std::vector<QVector<QVariant>> linhas_;
    // read in batches: linhas_[0] is row base_; fim_ once the source gave its last row
    mutable std::unique_ptr<FonteLinhas> fonte_;
    mutable int base_ = 0;
    mutable bool fim_ = false;
    mutable int total_ = -1;
    mutable bool liberada_ = false;
};

enum class PapelBanda { CabecalhoPagina, Titulo, CabecalhoColunas, CabecalhoGrupo, Detalhe, SubDetalhe,
                        RodapeGrupo, Resumo, RodapePagina };

enum class RegraPagina { Todas, SomentePrimeira, APartirDaSegunda };

enum class TipoItem { Texto, Memo, Linha, Retangulo, Imagem, CodigoBarras, QRCode, Total };
enum class Alinhamento { Esquerda, Centro, Direita };
enum class Agregado { Soma, Contagem, Media };
enum class AjusteImagem { Centralizar, Proporcional, Esticar };

struct Expressao;  // compiled expression (expressao.h)

// What a before-print hook may look at and change.
struct ContextoItem {
    const class Relatorio* relatorio = nullptr;
    std::function<QVariant(const QString&)> campo;  // value of a field of the current row
    int pagina = 0;
    QString texto;
    QColor cor;
    QColor fundo;
    bool visivel = true;
};

struct Item {
    TipoItem tipo = TipoItem::Texto;
    QString nome;
    QRectF ret;                  // within the band, layout units
    QString texto;               // fixed text (memo: its lines joined by "\n")
    QString expressao;           // data text: a field, Param.x, Report.x, 'text' joined by "+"
    QString mascara;             // display format of numbers ("#,##0.00") or dates
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool quebraLinha = false;    // memos always wrap
    bool autoLargura = false;    // a label's box takes the width of its text (from its left, or its right edge when right-aligned)
    bool cresce = false;         // memo: the band grows with its lines
    QColor cor = Qt::black;
    QColor fundo;                // invalid: transparent
    bool visivel = true;
    int rotacao = 0;             // 90: turned counter-clockwise
    double espessura = 1;        // lines and rectangles
    QImage imagem;
    AjusteImagem ajuste = AjusteImagem::Proporcional;
    QString campoImagem;         // a picture from a field (bytes)
    TipoCodigoBarras codigo = TipoCodigoBarras::Code128;
    QString codificacao = QStringLiteral("UTF-8");  // QR code
    NivelQR nivel = NivelQR::M;
    Agregado agregado = Agregado::Soma;
    QString bandaControle;       // totals: the detail band whose rows count (default: the first detail)
    int z = 0;
    std::function<void(ContextoItem&)> antesImprimir;

    std::shared_ptr<const Expressao> compilada;  // set when declared
};

struct EstadoPagina {
    int pagina = 0;
};

struct ContextoBanda {
    const class Relatorio* relatorio = nullptr;
    std::function<QVariant(const QString&)> campo;
    int pagina = 0;
};

class Relatorio;

class Banda {
public:
    PapelBanda papel = PapelBanda::Detalhe;
    QString nome;
    double altura = 0;
    bool cresce = false;              // grows to its tallest memo
    bool visivel = true;
    bool novaPaginaDepois = false;
    bool novaPaginaAntes = false;     // starts a page unless nothing of the body is on this one yet
    RegraPagina regra = RegraPagina::Todas;
    std::function<bool(const EstadoPagina&)> regraPersonalizada;
    QString campoGrupo;               // group header and footer: the key field of the master view
    std::shared_ptr<VisaoDados> dados;  // detail: its rows; sub-detail: all rows, filtered by key
    QString campoMestre, campoDetalhe;  // sub-detail: master field = detail field
    int colunas = 1;                  // details across before down (label sheets, 4-across lists)
    double larguraColuna = 0;
    int primeiraPosicao = 0;          // first free position on the first page (used label sheets)
    // Detail: the band printed in this one's place from page 2 on (its own width and items, the same
    // rows; a band of the same report, not itself walked as a detail).
    const Banda* depoisDaPrimeira = nullptr;
    std::function<bool(ContextoBanda&)> antesImprimir;  // false: skip on this page
    std::function<void(ContextoBanda&)> depoisImprimir;

    // Declares an item; its expression is checked against this band's fields and the report.
    Item& adicionar(Item item);
    Item& texto(const QString& nome, const QRectF& ret, const QString& texto, const Fonte& f = {},
                Alinhamento a = Alinhamento::Esquerda);
    Item& campo(const QString& nome, const QRectF& ret, const QString& expressao, const Fonte& f = {},
                Alinhamento a = Alinhamento::Esquerda, const QString& mascara = {});
    Item& memo(const QString& nome, const QRectF& ret, const QString& expressaoOuTexto, const Fonte& f = {},
               bool ehExpressao = true);
    Item& total(const QString& nome, const QRectF& ret, Agregado a, const QString& campo, const QString& mascara,
                const Fonte& f = {}, Alinhamento al = Alinhamento::Direita);
    Item& linha(const QString& nome, const QPointF& de, const QPointF& ate, double espessura = 1);
    Item& retangulo(const QString& nome, const QRectF& ret, double espessura = 1, const QColor& fundo = {});
    Item& imagem(const QString& nome, const QRectF& ret, const QImage& img, AjusteImagem a = AjusteImagem::Proporcional);
    Item& codigoBarras(const QString& nome, const QRectF& ret, TipoCodigoBarras t, const QString& expressao);
    Item& qrCode(const QString& nome, const QRectF& ret, const QString& expressao,
                 const QString& codificacao = QStringLiteral("UTF-8"), NivelQR nivel = NivelQR::M);

    std::vector<Item>& itens() { return itens_; }
    const std::vector<Item>& itens() const { return itens_; }
    Item* item(const QString& nome);
    const VisaoDados* visao() const;  // the rows its fields come from

private:
    friend class Relatorio;
    Relatorio* relatorio_ = nullptr;
    std::vector<Item> itens_;
};

struct Papel {
    QSizeF tamanhoMm{210, 297};
    double margemSuperior = 10, margemInferior = 10, margemEsquerda = 5, margemDireita = 5;  // mm
    bool rolo = false;                // a roll: one page that grows with its content

    static Papel a4(bool paisagem = false);
    static Papel carta();             // Letter, with its printable region
    static Papel a5(bool paisagem = false);
    static Papel personalizado(double larguraMm, double alturaMm);
    static Papel bobina(double larguraMm);  // 80, 90 mm rolls
    void margens(double sup, double inf, double esq, double dir)
    {
        margemSuperior = sup; margemInferior = inf; margemEsquerda = esq; margemDireita = dir;
    }
};

class Relatorio {
public:
    Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    QString titulo;
    QString palavrasChave;
    bool pdfProprio = false;   // copied to the document (modelo.h)
    Papel papel;
    // A wider geometry after the first page (the left and right margins of pages 2 onward).
    std::function<Papel(int pagina)> papelDaPagina;
    std::function<QDateTime()> relogio;   // Report.DateShort and friends; default: now
    std::function<void()> antesGerar;     // run once before the layout (layouts fill their items)
    std::shared_ptr<Relatorio> proximo;   // chained report, numbered on its own

    // The master rows: the fields of bands without rows of their own.
    void setDados(std::shared_ptr<VisaoDados> dados) { dados_ = std::move(dados); }
    const std::shared_ptr<VisaoDados>& dados() const { return dados_; }

    // Parameters: names compared without regard to case; a name must be declared before an item uses it.
    void declararParametro(const QString& nome, const QString& valor = {});
    void setParametro(const QString& nome, const QString& valor);  // declares it when new
    bool temParametro(const QString& nome) const;
    QString parametro(const QString& nome) const;

    Banda& adicionarBanda(PapelBanda papel, const QString& nome, double altura);
    std::vector<std::unique_ptr<Banda>>& bandas() { return bandas_; }
    const std::vector<std::unique_ptr<Banda>>& bandas() const { return bandas_; }
    Banda* banda(const QString& nome);

    QDateTime agora() const { return relogio ? relogio() : QDateTime::currentDateTime(); }

private:
    std::shared_ptr<VisaoDados> dados_;
    QHash<QString, QString> parametros_;  // key: upper-case name
    std::vector<std::unique_ptr<Banda>> bandas_;
};

// Lays out the report (and its chain) into the page model. progresso(p) is called per page made.
Documento gerar(Relatorio& relatorio, const std::function<void(int)>& progresso = {});

// Laying out page by page: each finished page is handed to the receiver and dropped, so a run holds
// one page at a time. "Page n of m" needs m before page 1 leaves: a first pass counts the pages
// (the bands placed, no primitive made) and the second prints the totals at once; both passes walk
// the same rows with the same rules, so the pages equal those of gerar().
using ReceptorPaginas = std::function<void(PaginaModelo&&)>;

struct OpcoesPaginacao {
    int primeira = 0;               // the pages handed over, 0-based over the chain: [primeira, ultima]
    int ultima = -1;                // -1: to the end; the layout stops after this one
    std::vector<int> totais;        // pages of each report of the chain (contarPaginas); empty: unknown
    bool antesGerar = true;         // run the reports' antesGerar (once per run of the layouts)
    std::function<void(int)> progresso;  // per page handed over: how many so far
};

// Whether an item of the report or its chain prints the total of pages.
bool usaTotalPaginas(const Relatorio& relatorio);
// The pages of each report of the chain, without keeping any.
std::vector<int> contarPaginas(Relatorio& relatorio, bool antesGerar = true);
// Hands the pages asked for to `receptor` as they are laid out; the pages handed over.
int paginar(Relatorio& relatorio, const ReceptorPaginas& receptor, const OpcoesPaginacao& opcoes = {});

// Text layout shared by every layout and the fiscal helpers: the longest head of the text that fits
// the width, cut at its last blank, CR or LF (or at a character when no blank fits); the rest is
// returned without the blank or line break that ended the line.
struct Corte {
    QString linha;
    QString resto;
};
// Both take time linear in what they lay out: a line costs what its own characters cost.
Corte cortarTexto(const QString& texto, const Fonte& f, double largura);
// The lines of the text; with `maximo` >= 0 no more than that many (a box that holds a few lines of
// a long text lays out only those).
QStringList quebrarLinhas(const QString& texto, const Fonte& f, double largura, qsizetype maximo = -1);
QStringList quebrarLinhas(QStringView texto, const Fonte& f, double largura, qsizetype maximo = -1);

// Fixed texts and their boxes. A caption is cut when it is wider than its box on one line or, where
// it wraps, needs more lines than the box is tall or a word broken. The check looks at what the
// layout declares (no rows needed), over the report and its chain.
struct TextoCortado {
    QString banda, item, texto;
};
bool textoCabe(const Item& item);
std::vector<TextoCortado> textosQueNaoCabem(const Relatorio& relatorio);
// Fits a fixed text to its box: as declared when it fits; else wrapped, when the box is tall enough
// for it; else in the narrow face of its family; else a half point smaller at a time down to
// `menorPontos`. Whether it fits at the end (when not, the smallest try stays).
bool ajustarTexto(Item& item, double menorPontos = 6);

}  // namespace report
