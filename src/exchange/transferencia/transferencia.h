#pragma once
// The store-to-store transfer file and its postings. The file is pipe-separated text in cp1252:
// the sender's CNPJ, the header, an empty line and one line per product, every line ended by one
// CR LF (files with a CR more, as older releases wrote them, read the same); numbers in their
// shortest exact form with ',' (2,5 and 10,5 and 3). A product line carries the product's GTIN in
// the field after the cash price (empty when it has none), which readers of the five fields skip. A send and a receive are each one local transaction: the transfer
// number is the highest + 1 taken under an advisory lock, stock moves through the stock service
// (with its history), and the rows are written. A send's file is written under a temporary name
// and renamed only after the commit (deleted on a rollback). A commit whose answer was lost is read
// back by the posting's first row and told done. A receive stores the SHA-256 of the file's content
// as read, so the same file again, even saved again by an editor, is recognised before anything is
// posted.

#include "platform/decimal.h"
#include "platform/exception.h"
#include "shell/funcoes_sql.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace UFuncoesProdutos {
class ServicoEstoque;
}

namespace exchange {

class ETransferencia : public Exception {
public:
    using Exception::Exception;
};
// A send whose stock moved and whose rows were written, but whose file could not be put in place.
class ETransferenciaGravada : public ETransferencia {
public:
    using ETransferencia::ETransferencia;
};

inline const QString kCabecalhoTransferencia = QStringLiteral("Código|Descrição do Produto|Qtd Transferida|Custo|Preco a Vista|");
inline const QString kMsgMesmoCnpj = QStringLiteral("Impossivel importação para o mesmo CNPJ de exportação!");
inline const QString kMsgListaVazia = QStringLiteral("Lista de Produtos Vazia!");
// A store without its CNPJ would send a file with no sender, which the other store takes for its own.
inline const QString kMsgSemCnpj =
    QStringLiteral("O CNPJ desta loja não está informado nos parâmetros (CNPJ do emitente); informe-o antes de transferir produtos.");
inline const QString kMsgPreenchaProdutos = QStringLiteral("Preencha todos os Seus Produtos!");
// The commit's answer lost and the connection not made again: whether the stock moved is unknown.
inline const funcoes::Incerteza kIncertezaEnvio{QStringLiteral("a transferência era gravada"),
                                                QStringLiteral("o estoque foi baixado"),
                                                QStringLiteral("o estoque e as transferências de hoje"),
                                                QStringLiteral("transferir de novo"),
                                                QStringLiteral("O arquivo não foi criado.")};
inline const funcoes::Incerteza kIncertezaRecebimento{QStringLiteral("os produtos eram importados"),
                                                      QStringLiteral("o estoque foi lançado"),
                                                      QStringLiteral("o estoque e as transferências de hoje"),
                                                      QStringLiteral("importar de novo"), {}};

struct LinhaTransferencia {
    qint64 codigo = 0;        // the sender's product
    QString nome;
    Decimal qtd;
    Decimal custo;
    Decimal precoVista;
    QString gtin;  // the sender's GTIN of the product (codigo_ean), empty when unknown
    // on a receive: the local product that takes the goods
    qint64 codigoLocal = 0;
    QString nomeLocal;
    Decimal precoVistaLocal;
    QString hashArquivo;  // on a receive: the SHA-256 of the file the line came from
};

// The number as the file writes it: shortest exact form, ',' as the separator.
QString NumeroTransferencia(const Decimal& d);
QByteArray ArquivoTransferencia(const QString& cnpj, const std::vector<LinhaTransferencia>& linhas);

struct ArquivoRecebido {
    QString cnpj;
    std::vector<LinhaTransferencia> linhas;
    // SHA-256 (hex) of the file's content as read: the same transfer saved again by an editor, in
    // UTF-8 or with other line ends, is the same file
    QString hash;
    QString hashBytes;  // SHA-256 of the bytes, as releases before kept a file known
};
// Whether a file's sender is this store: the CNPJs compared without their punctuation, so a station
// whose parameters hold it with or without the dots, slash and dash knows its own store's file.
bool MesmoCnpj(const QString& doArquivo, const QString& daLoja);
// ETransferencia naming the line when a code or a number does not convert, when a quantity is not
// above zero or a cost or price is negative (or any of them reaches 1.000.000.000), or when a
// product line does not end by its '|' (a file written or copied half-way).
ArquivoRecebido LerArquivoTransferencia(const QByteArray& bytes);
QString HashArquivo(const QByteArray& bytes);

// The local products a receive proposes, so only products this store does not know are asked: a
// local product of the sender's code with a link (vincula_transfere) gives the linked product;
// else the local product of the line's GTIN; else the one whose GTIN is the sender's code; else the
// local product of that code. Its name and cash price come with it.
void ProporProdutosLocais(QSqlDatabase db, std::vector<LinhaTransferencia>& linhas);

// This station's emitter CNPJ as the settings hold it now (a station logged in before the emitter
// was registered sees it without a restart); empty when none.
QString CnpjEmitente(QSqlDatabase db, int estacao);

// A send: stock out, rows 'S', the file at `arquivo` once committed. Returns the transfer number.
// aposLinha: called inside the transaction after each line (tests make it fail).
int EnviarTransferencia(UFuncoesProdutos::ServicoEstoque& estoque, const QString& cnpj,
                        const std::vector<LinhaTransferencia>& linhas, const QString& arquivo, const QDate& hoje,
                        const std::function<void(int)>& aposLinha = {});

struct ImportacaoAnterior {
    QDate data;
    int numero = 0;
};
// The last receive of the file known by its content's hash or by its bytes' (`hashBytes`, when given).
std::optional<ImportacaoAnterior> ArquivoJaImportado(QSqlDatabase db, const QString& hash, const QString& hashBytes = {});
QString PerguntaReimportar(const ImportacaoAnterior& a);

// A file received before goes in again only by the desk's explicit choice, which is logged.
struct Reimportacao {
    int estacao = 0;
    int idUsuario = 0;
    QString usuario;
};

// A receive: stock in, cost and last entry set, the link stored, rows 'E' with the hash of the
// file each line came from (`arquivo`'s for a line without one: lists of several files received at
// once keep each file known). Every line must have its local product (ETransferencia
// kMsgPreenchaProdutos). The hashes are checked again under the numbering lock: a file already
// received is refused unless `reimportar` says so, and then the choice is written to the log in the
// same transaction.
int ReceberTransferencia(UFuncoesProdutos::ServicoEstoque& estoque, const ArquivoRecebido& arquivo,
                         const std::vector<LinhaTransferencia>& linhas, const QDate& hoje,
                         const std::optional<Reimportacao>& reimportar = std::nullopt);

}  // namespace exchange

namespace exchange {

struct ProdutoTransferencia {
    qint64 codigo = 0;
    QString nome;
    Decimal custo, precoVista, estoque;
};
// The search of the sending page: blank lists the catalogue by name; a number finds the code; other
// text the names that contain it (bound). Ordered by name, then code, one page of kPaginaTransferencia
// rows: a catalogue of any size opens at once, and typing narrows it.
inline constexpr int kPaginaTransferencia = 200;
std::vector<ProdutoTransferencia> PesquisarProdutosTransferencia(QSqlDatabase db, const QString& texto);
std::optional<ProdutoTransferencia> ProdutoTransferenciaPorCodigo(QSqlDatabase db, qint64 codigo);

}  // namespace exchange
