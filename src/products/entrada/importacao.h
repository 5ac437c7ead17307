#pragma once
// The supplier's NF-e XML turned into goods receipts. Every document of the file is read by the NF-e
// component and checked before anything is written: issued to this company, valid against the
// newest schema set shipped (groups no entry books kept as they came), signed by the issuer with a certificate valid when it was issued, carrying the authority's
// authorisation of its own key. A signer whose chain cannot be checked here is put to the authority
// (the key's protocol query with the station's certificate): the same digVal and status confirm it,
// another digest or an unknown key refuse it whatever the release. A signature that does not verify,
// a missing authorisation or an authority that cannot be asked (its reason named) needs the
// manager's release, whose reason goes into the internal note. Each document is imported in one
// transaction; its access key is unique among the entries, so a note is never entered twice.

#include "platform/acesso/controle_acesso.h"
#include "products/estoque.h"
#include "products/entrada/documento.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class NotaFiscal;
class RIDOzNFe;
class TNFe;

namespace Entrada {

extern const QString kArquivoInvalido;  // "O arquivo selecionado é inválido. Verifique!!!"
extern const QString kOutraEmpresa;     // issued to someone else
extern const QString kNotaJaExiste;     // "Esta nota já Existe, Favor Verifique"
extern const QString kUmaNotaPorEntrada;  // a file of several notes compared with one typed entry
extern const QString kNotaRepetidaNoArquivo;  // "A nota %1 aparece %2 vezes no arquivo: foi importada uma vez."

// The note is already the entry `numero`: its message (kNotaJaExiste first) names the entry and says
// whether it was posted. An imported entry not yet posted (the import and the posting are two
// transactions) is offered to be opened instead.
class ENotaJaImportada : public EEntrada {
public:
    ENotaJaImportada(int numero, bool lancada);
    int numero = 0;
    bool lancada = false;
};

// What the checks say of one document.
struct Veredito {
    enum Tipo { Aceita, PrecisaLiberacao, Recusada } tipo = Aceita;
    QString motivo;  // the refusal, or what the release is asked for
    QStringList gruposMantidos;  // groups no entry books (IBSCBS, IS, ...), kept in the stored XML
    // The signature verifies but its chain cannot be checked here: the import asks the authority
    // (digVal and status) before any release counts.
    bool consultarNaSefaz = false;
    QString chave;
    QString confirmada;  // what the authority confirmed (set by the import)
};
// The schema check is against the newest NF-e set shipped (PastaSchemasRecebimento); a note that
// fails it only on groups no entry books is read, those groups named in gruposMantidos.
Veredito VerificarNota(RIDOzNFe& componente, NotaFiscal& nota, const QString& cnpjEmpresa);
// The newest "nfe-PL_*" set beside the configured one (with its trailing '/'); the configured one
// when none is newer or its name is not a package's.
QString PastaSchemasRecebimento(const QString& configurada);

struct OpcoesImportacao {
    QString cnpjEmpresa;             // the company's CNPJ (the notes' recipient)
    bool automatico = false;         // importar_produtos_automaticamente: items enter at once
    bool calcularCustoRatear = false;
    bool adicionaCodigoProduto = false;
    bool converterUnidade = false;   // CONVERTER_PRODUTO_AUTOMATICAMENTE_ENTRADA_XML
    // The manager who released what needs a release: a checked session, checked again here.
    std::optional<platform::SessaoUsuario> gerente;
    // The station holds a certificate: each key is consulted at the authority before the import, and a
    // note cancelled or denied there is refused.
    bool consultarChave = false;
    // Asked, before anything is written, for each document that needs the manager's release (the
    // reason given): the session of the manager who released it, none when no one did. Unset: only
    // `gerente` releases.
    std::function<std::optional<platform::SessaoUsuario>(const QString& motivo)> pedirLiberacao;
    QString usuario;
    int idUsuario = 0;  // the user-access id, for the audit copies of the products registered
    QDate hoje;
    // confrontar_dados_xml_entrada with the desk on an unposted entry typed from the paper invoice
    // (`entradaDigitada`, which has items): the note is compared with it before anything is written
    // and then written into it, its items reviewed against the typed ones. The divergences are
    // shown through `liberarDivergencias` (the whole warning), the session of the manager who releases
    // them; unset or none: nothing is imported.
    bool confrontar = false;
    int entradaDigitada = 0;
    std::function<std::optional<platform::SessaoUsuario>(const QString& aviso)> liberarDivergencias;
    // Without `automatico`, an issuer not registered as a supplier is registered only when this
    // answers yes to kCadastrarFornecedor (asked before anything is written); a no imports nothing.
    // Unset: registered at once, as with `automatico`.
    std::function<bool(const QString& pergunta)> cadastrarFornecedor;
};
extern const QString kCadastrarFornecedor;  // "Fornecedor não encontrado, Deseja Cadastra-lo Automaticamente"
extern const QString kFornecedorIncluido;   // "Fornecedor incluído com Sucesso!"


// Whether the component has a certificate to consult the authority with.
bool ComCertificado(RIDOzNFe& componente);
extern const QString kNotaCancelada;  // the authority says the note was cancelled or denied
extern const QString kGruposMantidos;  // "Grupos não escriturados mantidos no XML da nota: %1."
extern const QString kSituacaoNaoConsultada;  // imported without consulting the authority (no certificate)

// The station's options: the company's CNPJ (parametros_nota), the automatic registration and the
// cost rule (parametros_produtos).
OpcoesImportacao LerOpcoesImportacao(QSqlDatabase db, int estacao);

// An item of the invoice waiting for its product (the review list).
struct ItemRevisao {
    QString cProd, cEAN, xProd, un, ncm, cest, cfop;
    qint64 codigoProduto = 0;  // the product bound (0: none yet)
    bool cadastrar = false;    // register a new product for it
    Item item;                 // the entry item it becomes
};

struct ResultadoImportacao {
    int numero = 0;                   // the entry written
    QString chave;
    std::vector<ItemRevisao> revisao; // items still to bind (review mode)
    bool sobreDigitada = false;       // written into the typed entry: its items bound to the typed ones
    QString aviso;                    // what the user is told with the entry (the status not consulted)
    // In a file of several notes, one already entered before: nothing written for it, `numero` is
    // that entry and `aviso` says so (the file's other notes are imported all the same).
    bool jaExistia = false;
    // The import ended at this note (its error): nothing of it written, the notes after it not
    // imported; the notes before it stay imported, their reviews still to be done.
    QString falha;
};

// What a note says differently from an entry typed from its paper invoice, each a sentence of its
// own: the supplier and the number (when typed), the total (both rounded to cents, ABNT), the terms
// and each instalment's due date and value. Nothing is written.
QStringList Divergencias(QSqlDatabase db, const TNFe& nota, int numero);
// "Divergências identificadas:" with the list and "Necessário liberação do gerente para continuar!".
QString AvisoDivergencias(const QStringList& divergencias);

// Reads and checks every document of the file, then imports each in its own transaction. EEntrada
// with the message of the first refusal; documents before it stay imported. A document the file
// holds twice (the same key) is imported once; in a file of several notes, one already entered is
// named (jaExistia) and the others imported. A file whose only note is already entered throws
// ENotaJaImportada. A note that fails once others were written ends the import with its `falha`
// as the last result (a lost commit answer whose outcome is unknown still throws).
std::vector<ResultadoImportacao> ImportarArquivo(QSqlDatabase db, RIDOzNFe& componente, const QString& arquivo,
                                                 const OpcoesImportacao& opcoes);

// The reviewed items into the entry in one transaction: products registered where asked (a code
// from the registry's generator, name, unit, NCM, CEST, cost and prices), every bound product linked
// to the supplier's code, the items written (with `converterUnidade`, in the product's unit when a
// conversion of the supplier's unit is registered), each with the product's margin and interest
// over the cost received, its previous cost and prices, reference, location, fiscal profile and a
// promotion begun at most 30 days before `hoje`. A row neither bound nor registered refuses the whole.
// `sobreDigitados` (a note written into the entry typed from it): an item bound to a product that a
// typed item has takes that item's place, in order, one typed item each: the note's quantity, unit,
// costs and taxes are written over it, while what the user chose (name, prices, margin, interest,
// promotion, discount, expense, grade and lot, fiscal profile) stays; the other items are added and
// the typed items the note lacks stay as typed. Nothing is lost and no item is entered twice.
// `auditoria` (the automatic import): each product registered gets its audit copy ("I",
// "ENTRADA AUTOMÁTICA DE PRODUTOS - Nº " + the entry), under that user and form.
void IncluirRevisados(QSqlDatabase db, int numero, const std::vector<ItemRevisao>& itens, bool converterUnidade = false,
                      const QDate& hoje = QDate(), bool sobreDigitados = false,
                      const std::optional<UFuncoesProdutos::Sessao>& auditoria = std::nullopt);
// A typed item with the note's quantity, unit, fiscal codes, costs and taxes (the rest as typed).
Item NotaSobreDigitado(const Item& digitado, const Item& nota);

// The products of the entry's items (the codes a review over a typed entry binds to).
std::vector<qint64> ProdutosDaEntrada(QSqlDatabase db, int numero);

// The CST text of an item ("0" + the two digits) when the code is one of the listed ones; else empty.
QString TextoCst(const QString& codigo, const QStringList& lista);

// A registry product the typed text names (code, reference or barcode), active: its code and name.
struct ProdutoVinculo {
    qint64 codigo = 0;
    QString nome, un;
};
std::optional<ProdutoVinculo> ProdutoParaVinculo(QSqlDatabase db, const QString& texto);

}  // namespace Entrada
