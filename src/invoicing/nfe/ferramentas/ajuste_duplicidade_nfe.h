#pragma once
// "Ajustar Duplicidade de NFe": a note the authority authorised while the station never got the
// answer is brought up to date from the authorised XML chosen. The XML is taken only when it is the
// emitter's, carries its protocol (100 or 150) of that key with the digest of its own signature,
// its signature verifies, and its number and series are the ones chosen; when the authority can be
// reached it must report the key authorised under that protocol. The note is then recorded as the
// transmission records it (status, key, protocol, XML, the stock once), in one transaction; a row
// already transmitted, cancelled or voided, or no row of that number, changes nothing and says so.

#include "invoicing/nfe/gravacao_nfe.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

class RIDOzNFe;

namespace nfeferramentas {

// What the window shows of the XML read.
struct XmlDuplicidade {
    QString chave;      // "Chave de Acesso"
    QString numero;     // "Número da NFe", 14 digits
    int nNF = 0;
    int serie = 0;
    QString protocolo;  // "Protocolo NFe" and "Recibo NFe"
    QString cliente;
    QByteArray xml;
};

class AjusteDuplicidadeNFe {
public:
    // `nfe`: a configured component (its consultation is asked when reachable); `cnpjEmitente`:
    // emitente_cnpj; `serie`: geral_serie.
    AjusteDuplicidadeNFe(QSqlDatabase db, RIDOzNFe& nfe, QString cnpjEmitente, int serie, UFuncoesProdutos::Sessao sessao);

    // The stores that have notes, smallest first.
    std::vector<int> Lojas();

    // "Carregar Dados": the XML of the file, or the refusal in `recusa`.
    std::optional<XmlDuplicidade> Carregar(const QString& arquivo, QString& recusa);

    // "Atualizar os dados da Nota Selecionada" of the store's number: the message to show; `gravada`
    // tells whether the row was recorded.
    QString Atualizar(int loja, int numero, const XmlDuplicidade& x, bool* gravada = nullptr);

private:
    // Empty when the XML may stand for the note (its answer then in `r`); else why not.
    QString Conferir(int numero, const XmlDuplicidade& x, nfedesk::RespostaNFe& r);

    QSqlDatabase m_db;
    RIDOzNFe& m_nfe;
    QString m_cnpj;
    int m_serie;
    UFuncoesProdutos::Sessao m_sessao;
};

}  // namespace nfeferramentas
