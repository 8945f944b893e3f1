#pragma once
// Documents and style sheets for the transform tests, written as real files into a scratch folder,
// and a listener that tells whether anything tried to reach the network.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "host/HostTestSupport.h"

namespace transformtest {

inline constexpr char kData[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><list><item>one</item><item>tw\xC3\xB6 \xE2\x82\xAC</item></list>";
// The items, each followed by ";"; the text output names an encoding that lacks the euro sign.
inline constexpr char kItemsStyleSheet[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\" encoding=\"ISO-8859-1\"/>"
    "<xsl:template match=\"/\"><xsl:for-each select=\"list/item\"><xsl:value-of select=\".\"/>;</xsl:for-each>"
    "</xsl:template></xsl:stylesheet>";
inline constexpr char16_t kItemsText[] = u"one;tw\u00f6 \u20ac;";

// A style sheet whose template is the body given.
inline std::string StyleSheet(const std::string& body, const std::string& declarations = "")
{
    return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"" + declarations +
           "><xsl:output method=\"text\"/><xsl:template match=\"/\">" + body + "</xsl:template></xsl:stylesheet>";
}

// A TCP listener on a free port of the loopback interface.
class NetworkWitness {
public:
    NetworkWitness() : socket_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 1) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen on the loopback interface";
        port_ = ntohs(address.sin_port);
    }
    ~NetworkWitness() { ::close(socket_); }
    NetworkWitness(const NetworkWitness&) = delete;
    NetworkWitness& operator=(const NetworkWitness&) = delete;

    std::string Url(const std::string& file) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + file; }
    // Whether a connection is waiting to be accepted.
    bool WasReached() const
    {
        pollfd waiting{socket_, POLLIN, 0};
        return ::poll(&waiting, 1, 0) > 0;
    }

private:
    int socket_;
    int port_ = 0;
};

}  // namespace transformtest
