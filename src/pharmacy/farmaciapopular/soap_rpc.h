#pragma once
// The popular-pharmacy programme's wire: SOAP 1.1, RPC style with SOAP encoding. Every object is a
// multi-reference value (written once under the body with an id, referred to by href), scalars carry
// their xsi:type, lists are soapenc:Array. The message types are field declarations (name, kind,
// structure type) below; one encoder and one decoder serve every operation.

#include "platform/decimal.h"
#include "platform/exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

namespace farmacia::popular {

class ECodificacaoFP : public Exception {
public:
    using Exception::Exception;
};

enum class TipoCampo { Texto, Double, Inteiro, DataHora, Estrutura, Lista };

// A declared field: its name, its kind and, for a structure or a list, the structure's type.
struct CampoFP {
    const char* nome;
    TipoCampo tipo;
    const char* estrutura = nullptr;
};

struct TipoFP {
    const char* nome;
    QList<CampoFP> campos;
};

// The declaration of a message type by name; nullptr when unknown.
const TipoFP* TipoDeclarado(const QString& nome);

// A value of a declared structure: its fields by name (absent: null).
class ObjetoFP {
public:
    ObjetoFP() = default;
    explicit ObjetoFP(QString tipo) : tipo_(std::move(tipo)) {}

    const QString& tipo() const { return tipo_; }
    ObjetoFP& texto(const QString& campo, const QString& valor);
    ObjetoFP& numero(const QString& campo, const Decimal& valor);
    ObjetoFP& inteiro(const QString& campo, qint64 valor);
    ObjetoFP& dataHora(const QString& campo, const QDateTime& valor);
    ObjetoFP& lista(const QString& campo, QList<ObjetoFP> itens);

    QString texto(const QString& campo) const;
    Decimal numero(const QString& campo) const;
    QList<ObjetoFP> lista(const QString& campo) const;
    bool tem(const QString& campo) const;

private:
    friend class CodificadorFP;
    friend class DecodificadorFP;
    QString tipo_;
    QList<std::pair<QString, QString>> escalares_;
    QList<std::pair<QString, QList<ObjetoFP>>> listas_;
};

// The request of an operation: in0 and in1 of the declared types, in the service's namespace.
QByteArray CodificarChamada(const QString& ns, const QString& operacao, const ObjetoFP& in0, const ObjetoFP& in1);
// The operation's answer (its return value, of the declared result type). A SOAP fault, or an
// answer that is not the operation's, throws ECodificacaoFP.
ObjetoFP DecodificarResposta(const QByteArray& resposta, const QString& operacao, const QString& tipoResultado);
// The stand-in's side: the two arguments of a request.
std::pair<QString, std::pair<ObjetoFP, ObjetoFP>> DecodificarChamada(const QByteArray& pedido);
QByteArray CodificarResposta(const QString& ns, const QString& operacao, const ObjetoFP& retorno);

}  // namespace farmacia::popular
